/*
 * Re-sorts the pieces of one remembered cell. LayerChange stores the cell that the other
 * operations read, and they do nothing until one is set. The pieces are looked up from the cell on
 * each call, so a block that has arrived since is the one moved.
 */
#include "level/flow/LayerChangerIngameObject.h"

#include "board/model/Block.h"
#include "board/model/BlockCover.h"
#include "board/tiles/Tile.h"
#include "board/tiles/TileSlot.h"

void LayerChangerIngameObject::LayerChange(TileSlot* cell, const std::string& layerName, int32_t order) {
    // A null cell leaves the earlier target in place, so later calls still act on that one.
    if (!cell)
        return;
    _targetSlot = cell;
    _targetLayer = layerName;
    _targetOrder = order;
    ChangeBlockLayer(layerName, order);
}

void LayerChangerIngameObject::ChangeBlockLayer(const std::string& layerName, int32_t order) {
    TileSlot* cell = _targetSlot.Get();
    Block* block = cell ? cell->connectedBlock() : nullptr;
    if (!block)
        return;
    block->ChangeLayer(layerName, order);
    targetBlock = block;
}

void LayerChangerIngameObject::ChangeTileLayer(const std::string& layerName, int32_t order) {
    TileSlot* cell = _targetSlot.Get();
    Tile* tile = cell ? cell->GetConnectedTile() : nullptr;
    if (!tile)
        return;
    tile->ChangeLayer(layerName, order);
    targetTile = tile;
}

void LayerChangerIngameObject::ChangeTileCoverLayer(const std::string& layerName, int32_t order) {
    TileSlot* cell = _targetSlot.Get();
    Tile* cover = cell ? cell->GetConnectedTileCover() : nullptr;
    if (!cover)
        return;
    cover->ChangeLayer(layerName, order);
    targetTileCover = cover;
}

void LayerChangerIngameObject::ChangeBlockCoverLayer(const std::string& layerName, int32_t order) {
    TileSlot* cell = _targetSlot.Get();
    Block* block = cell ? cell->connectedBlock() : nullptr;
    // This cover is reached through the block, so a cell without a block has none to move, even
    // when it has a tile cover.
    BlockCover* cover = block ? block->GetBlockCover() : nullptr;
    if (!cover)
        return;
    cover->ChangeLayer(layerName, order);
    targetBlockCover = cover;
}
