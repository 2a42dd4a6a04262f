#pragma once
// The flight of granted moves: a moves effect ("FX_IngameItem5Move", "FX_IngameItem3Move") taken
// from the board's effect factory, placed under the board and then at the world origin, flies
// along a curve to the top bar's moves counter (height 3, 0.8 s, mid point 0.5, bending left).
// On arrival the effect goes back to the factory and `onArrival` runs; the moves are the
// caller's to add. Without a factory (a scene with no effects) `onArrival` runs at once.
//
//   AddMovesFlight::Fly(AddMovesFlight::FIVE_MOVES_EFFECT, [] { /* add the moves */ });
#include <functional>
#include <string>

#include "engine/core/Math.h"

class AddMovesFlight {
public:
    static inline const char* const FIVE_MOVES_EFFECT = "FX_IngameItem5Move";
    static inline const char* const THREE_MOVES_EFFECT = "FX_IngameItem3Move";
    static constexpr float HEIGHT = 3;
    static constexpr float DURATION = 0.8f;
    static constexpr float MID_RATE = 0.5f;

    static void Fly(const std::string& effectName, std::function<void()> onArrival);
    // The board point under the top bar's moves counter (the world origin without a bar).
    static engine::Vector3 MovesCounterPoint();
};
