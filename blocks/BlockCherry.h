#pragma once
// The cherry: a collectible block that only a pudding carries away. The board counts it apart
// from other obstacles at the level end.
#include "blocks/BlockObstacle.h"

class BlockCherry : public BlockObstacle {};
