#pragma once
// Names of the global signals shared by several subsystems, and the goal-display payload.
#include <cstdint>
#include <string>

class SignalTypes {
public:
    static inline const std::string OPEN_SLOT_WINDOW = "Open_slot_window";
    static inline const std::string CLOSE_SLOT_WINDOW = "Close_slot_window";
    static inline const std::string UPDATE_GOAL_BLOCK_DISPLAY = "Update_goal_block_display";
    static inline const std::string LOCK_SPAWNER = "lock_spawner";
};

// The change of one goal's shown count: `code` is the goal's piece code, `decreaseCount` the
// change (every raiser passes -1).
struct GoalCollectingData {
    std::string code;
    int32_t decreaseCount = 0;
};
