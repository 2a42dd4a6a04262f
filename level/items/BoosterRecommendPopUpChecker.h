#pragma once
// Whether a given-up failed level offers the booster recommendation popup: from the server's
// recommendation level on, every third failed level in a row, or a hard level lost with one life
// left (once per level until an offer has been made at another level). An offer remembers the
// level in the statistics' `boosterRecommendLastLevel`.
//
//   if (BoosterRecommendPopUpChecker().Check()) open PopUpBoosterRecommend, then the restart popup;
#include <cstdint>

struct LevelData;

class BoosterRecommendPopUpChecker {
public:
    // The level just played is the in-level state's record.
    bool Check();
    bool Check(const LevelData& level);
};
