#pragma once
// Rocket with rocket ("13"): a cross through its cell. A column rocket and a row rocket are made
// at the piece's cell and fired there at once; then the piece leaves the board.
#include "blocks/special/BlockMix.h"

class BlockRocketX2 : public BlockMix {
public:
    void Run() override;
    void Attack() override;

private:
    void FireRocket(BLOCK_ROCKET_DIRECTION direction);
};
