#pragma once
// The paint of splash mode: a cell counts as painted when it carries one.
#include <cstdint>

#include "board/tiles/Tile.h"

enum class SPLASH_LOCATION_TYPE : int32_t { ONLY = 0, BRIDGE = 1, TOP = 2, MID = 3, BOTTOM = 4 };

class TileSplash : public Tile {
public:
    TILE_KIND Kind() const override { return TILE_KIND::SPLASH; }
    SPLASH_LOCATION_TYPE lastLocationType = SPLASH_LOCATION_TYPE::ONLY;
    void OnAttchedTile(TileSlot* cell) override;
    // Chooses the sprite from the splash tiles above and below ("tsp", "tsp2", "tsp3", "tsp4").
    void RefreshSprite();
    // The sprites of the splash tile above, the one below and this one, in that order.
    void RefreshNeighbourhood();
};
