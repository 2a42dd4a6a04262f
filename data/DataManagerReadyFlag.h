#pragma once
// Which of the data manager's six containers have arrived; all six is Ready (63).
#include <cstdint>

enum class DataManagerReadyFlag : int32_t {
    None = 0,
    UserInfo = 1,
    GameLevelData = 2,
    GameInfo = 4,
    EpisodeProgress = 8,
    SpecialEpisodeProgress = 16,
    AlteredDecorationSlotInfo = 32,
    Ready = 63,
};
