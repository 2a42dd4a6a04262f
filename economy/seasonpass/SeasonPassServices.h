#pragma once
// Puts the season pass on the game at start: its popup templates, the level-end continuation
// that drops a lost level's pending points, and the values its analytics events read.
#include <cstdint>

class SeasonPassServices {
public:
    static void RegisterTemplates();
    static void Install();
    // The level-start reply: the try count and the points a win would give, kept on the held
    // season (the lobby adds them after a win).
    static void OnLevelStart(int32_t tryCount, int32_t addSeasonPoint);
};
