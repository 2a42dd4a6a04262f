#pragma once
// What the season-pass events read of the season pass, handed over by the season pass itself
// (which sits beside services): nothing is sent while it is not initialised.
#include <cstdint>
#include <optional>

struct SeasonPassAnalytics {
    std::optional<int32_t> seasonId;  // none without season info
    std::optional<int32_t> step;      // none without season info
    int32_t mySeasonPoint = 0;
    bool isVipPass = false;
    bool isSeasonOnGoing = false;
    int32_t seasonStartLevel = 0;
    int32_t startMoveCount = 0;
    int32_t startItemUseCount = 0;
    int32_t ingameItemUseCount = 0;
    int32_t ingameMove5Count = 0;
    int32_t ingameMove3Count = 0;
};
