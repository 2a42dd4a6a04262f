#pragma once
// A pipe tile: its cell sleeps, and blocks fall through it.
#include <cstdint>

#include "board/Tile.h"

enum class TILE_PIPE_POS : int32_t { ONLY = 0, TOP = 1, MID = 2, BOT = 3 };

class TilePipe : public Tile {
public:
    void SetVerticalPosition(TILE_PIPE_POS pos) { verticalPosition = pos; }
    TILE_PIPE_POS verticalPosition = TILE_PIPE_POS::ONLY;
};
