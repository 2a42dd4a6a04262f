#pragma once
// Rocket with boomerang ("r_boo"): three boomerangs fly from the piece's cell at once, then a
// rocket in the source rocket's direction fires there; the piece leaves the board.
#include "blocks/special/BlockMix.h"

class BlockRocketBoomerang : public BlockMix {
public:
    // Copied from the source rocket by the combination step.
    BLOCK_ROCKET_DIRECTION _rocketDirection = BLOCK_ROCKET_DIRECTION::COL;

    void SetRocketDirection(BLOCK_ROCKET_DIRECTION direction) override { _rocketDirection = direction; }
    void Run() override;
    void Attack() override;
};
