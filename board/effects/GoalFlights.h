#pragma once
// The flight of a collected piece to its goal icon: a fresh piece of the same code flies from
// the piece's cell, a little below it first, along a curve to the icon, grows and shrinks on the
// way, holds the level result back while it flies, and counts the goal display down when it
// lands.
#include <string>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

class Block;
class TileSlot;

class GoalFlights {
public:
    static constexpr float SECONDS_PER_UNIT = 0.1f;
    // A goal with no icon on the board root's goalIcons flies to the top of the board.
    static constexpr engine::Vector3 fallbackTarget{4, 10, 0};

    static void FlyToGoal(Block* piece);
    // The same flight of a fresh piece of `code` from `cell`, for a piece that has already left
    // its cell (a cushion collected after its removal).
    static void FlyFromCell(const std::string& code, TileSlot* cell);
    // The same with the goal named by the caller: the goal whose icon it flies to and whose
    // display it counts down (a boomerang counts "B_" + its colour, which no spec names).
    static void FlyFromCell(const std::string& code, TileSlot* cell, const std::string& goalCode);
    static engine::Vector3 IconPosition(const std::string& goalCode);

    // The flight of a collected piece's own effect (the sofa's): `effect`, already playing where
    // the piece lay, holds the level result back from now on; `delay` seconds later it takes the
    // sorting layer `layer`, loses its rotation, and over `seconds` scales to `scale` and moves
    // to the goal icon of `goalCode`. On landing the goal sound plays, the effect goes back to
    // the effect pool with its scale reset to 1, and the goal display counts down by one. With
    // no effect there is nothing to wait for: the display counts down at once.
    static void FlyEffectToGoal(engine::Transform* effect, const std::string& goalCode, float delay,
                                float seconds, engine::Vector3 scale, const std::string& layer);
};
