#pragma once
// Moves the pieces of one cell to another sorting layer (to lift them above a dim layer, say):
// LayerChange remembers the cell and moves its block; the Change...Layer operations move the
// remembered cell's block, tile, tile cover or block cover. Missing pieces are skipped; each
// operation remembers the piece it moved.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Block;
class Tile;
class TileSlot;

class LayerChangerIngameObject : public engine::Component {
public:
    engine::WeakRef<TileSlot> _targetSlot;
    std::string _targetLayer;
    int32_t _targetOrder = 0;
    engine::WeakRef<Block> targetBlock;
    engine::WeakRef<Block> targetBlockCover;
    engine::WeakRef<Tile> targetTile;
    engine::WeakRef<Tile> targetTileCover;
    std::string blockOrgLayer, blockCoverOrgLayer, tileOrgLayer, targetTileCoverOrgLayer;
    int32_t blockOrgOrder = 0, blockCoverOrgOrder = 0, tileOrgOrder = 0, targetTileCoverOrgOrder = 0;

    void LayerChange(TileSlot* cell, const std::string& layerName, int32_t order);
    void ChangeBlockLayer(const std::string& layerName, int32_t order);
    void ChangeTileLayer(const std::string& layerName, int32_t order);
    void ChangeTileCoverLayer(const std::string& layerName, int32_t order);
    void ChangeBlockCoverLayer(const std::string& layerName, int32_t order);
};
