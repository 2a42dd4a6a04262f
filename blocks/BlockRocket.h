#pragma once
// The rocket: fires a wave along its column (COL) or its row (ROW).
#include <cstdint>

#include "blocks/SpecialBlock.h"

enum class BLOCK_ROCKET_DIRECTION : int32_t { COL = 0, ROW = 1 };

class BlockRocket : public SpecialBlock {
public:
    BLOCK_ROCKET_DIRECTION direction = BLOCK_ROCKET_DIRECTION::COL;
};
