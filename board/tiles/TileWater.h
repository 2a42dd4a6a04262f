#pragma once
// A water tile: where bring-down items leave the board.
#include "board/tiles/Tile.h"

class TileWater : public Tile {};
