/*
 * Drops the previous block before reuse, so HitCell gives null until one is connected.
 */
#include "board/model/BlockCover.h"

void BlockCover::ShowFromPool() {
    _connectedBlock.Reset();
    BlockObstacle::ShowFromPool();
    ChangePrevLayer();
}

TileSlot* BlockCover::HitCell() const {
    Block* block = connectedBlock();
    return block ? block->getConnectedSlot() : nullptr;
}
