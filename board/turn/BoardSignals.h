#pragma once
// The events of a board scene that belong to no single piece: raised by the board's steps, its
// pieces and level play, heard by the spawners and the in-level top bar. The board scene's
// dispatcher owns them (LogicDispatcher::Signals()), so they live and die with the scene and a
// later level never reaches a listener of an earlier one.
#include <cstdint>
#include <string>

#include "framework/events/Signal.h"

// The change of one goal's shown count: `code` is the goal's piece code, `decreaseCount` the
// change (every raiser passes -1).
struct GoalCollectingData {
    std::string code;
    int32_t decreaseCount = 0;
};

struct BoardSignals {
    // A collected goal piece reached its goal's icon (or was counted with its display at once):
    // the top bar's goal display changes by `decreaseCount`.
    VexaFramework::Signal<const GoalCollectingData&> UPDATE_GOAL_BLOCK_DISPLAY{"Update_goal_block_display"};
    // Bring-down levels: the column where the next bring-down item is to enter.
    VexaFramework::Signal<int32_t> SIGNAL_START_CREATE_FLAMINGO{"signal_start_create_flamingo"};
};
