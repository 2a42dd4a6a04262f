#pragma once
// A water tile: where bring-down items leave the board.
#include "board/tiles/Tile.h"

class TileWater : public Tile {
public:
    TILE_KIND Kind() const override { return TILE_KIND::WATER; }
};
