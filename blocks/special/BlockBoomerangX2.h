#pragma once
// Boomerang with boomerang ("boox2"): three boomerangs leave the piece's cell at 0, 0.05 and
// 0.1 s, each to a target of its own; the piece leaves the board after the third.
#include <cstdint>

#include "blocks/special/BlockMix.h"

class BlockBoomerang;

class BlockBoomerangX2 : public BlockMix {
public:
    static constexpr int32_t BOOMERANG_COUNT = 3;
    static constexpr float LAUNCH_INTERVAL = 0.05f;

    void Run() override { Attack(); }
    void Attack() override;

    // A boomerang from the pool at this piece's place and in its colour, launched from its cell
    // (shared by the combinations that launch boomerangs).
    static BlockBoomerang* LaunchBoomerang(SpecialBlock* from);

private:
    int32_t _launched = 0;
};
