#pragma once
// A cover sitting on a block (pudding, rope, acrylic, bubble). It hangs under its block's object
// and takes the block's hits first; it never has a cell of its own.
#include "blocks/BlockObstacle.h"
#include "engine/Object.h"

class BlockCover : public BlockObstacle {
public:
    virtual void ConnectedParentBlock(Block* block) { _connectedBlock = block; }
    Block* connectedBlock() const { return _connectedBlock.Get(); }

protected:
    engine::WeakRef<Block> _connectedBlock;
};
