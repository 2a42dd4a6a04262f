#pragma once
// The bring-down item: falls like a block and is collected on a water cell.
#include "blocks/BlockObstacle.h"

class BlockFlamingo : public BlockObstacle {};
