#pragma once
// The base of the red and grey bricks. At level start every brick placed from the record
// chooses its shape from its neighbours.
#include "blocks/BlockObstacle.h"

class BlockBrick : public BlockObstacle {
public:
    virtual void SetLocationType() {}
};
