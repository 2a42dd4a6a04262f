#pragma once
// The bomb: every cell within two columns and two rows of the touched cell (5 by 5, cut at the
// board's edges), all hit in one frame. Its effect ends 1 s before `effect_end_time`, and 0.7 s
// after the blast it runs the board's drop step.
#include <vector>

#include "level/items/HardItemController.h"

class HardItemBombController : public HardItemController {
public:
    HardItemBombController() { iid = Enum_ItemIID::Bomb; }
    void PlayRunEffect() override;
    void Attack() override;
    // The cells the bomb hits, in the order they are hit: the eight around the touched cell,
    // the touched cell, then the new cells around each of these.
    static std::vector<TileSlot*> TargetCells(TileSlot* touched);
};
