#pragma once
// A cover sitting on a block (pudding, rope, acrylic, bubble). It hangs under its block's object
// and takes the block's hits first; it never has a cell of its own: whatever it does at a cell it
// does at its block's cell. The block keeps it until it breaks.
#include "board/model/BlockObstacle.h"
#include "engine/core/Object.h"

class BlockCover : public BlockObstacle {
public:
    BlockCover* AsCover() override { return this; }
    virtual void ConnectedParentBlock(Block* block) { _connectedBlock = block; }
    Block* connectedBlock() const { return _connectedBlock.Get(); }
    // A rope absorbs every hit of the obstacle it covers without being hurt itself.
    virtual bool AbsorbsEveryHit() const { return false; }

    // Also puts the cover back on its block record's sorting layer: the return to the pool
    // leaves every piece on the blocks' layer.
    void ShowFromPool() override;

protected:
    TileSlot* HitCell() const override;

    engine::WeakRef<Block> _connectedBlock;
};
