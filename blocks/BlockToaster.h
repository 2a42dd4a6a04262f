#pragma once
// The toaster: an obstacle that is never removed; its cell is not counted for the splash goal.
#include "blocks/BlockObstacle.h"

class BlockToaster : public BlockObstacle {};
