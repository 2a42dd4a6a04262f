#pragma once
// A hidden goal of tile mode lying under ice over an area of cells, anchored at the area's
// top-left cell. When no ice is left over the area it is collected (the sofa does that).
#include <vector>

#include "board/tiles/Tile.h"

class TileHideGoal : public Tile {
public:
    TILE_KIND Kind() const override { return TILE_KIND::HIDE_GOAL; }
    int32_t ColRange = 1;
    int32_t RowRange = 1;

    void OnAttchedTile(TileSlot* cell) override;
    virtual void Collecting() {}
    virtual void ReplacePos() {}
    void CheckAllCoverBroken();
    const std::vector<TileSlot*>& connectedAllSlots() const { return _connectedAllSlots; }

protected:
    void RegisterArea(TileSlot* anchor);
    std::vector<TileSlot*> _connectedAllSlots;
};
