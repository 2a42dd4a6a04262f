#pragma once
// A pipe tile: its cell sleeps, and blocks fall through it. It shows the pipe ("FX_Pipe") and,
// by its place in its vertical run of pipe tiles, the run's entrances ("FX_PipeB").
#include <cstdint>

#include "board/tiles/Tile.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

enum class TILE_PIPE_POS : int32_t { ONLY = 0, TOP = 1, MID = 2, BOT = 3 };

class TilePipe : public Tile {
public:
    TILE_KIND Kind() const override { return TILE_KIND::PIPE; }
    // Called once by the board construction with the tile's place in its run: puts "FX_Pipe" and
    // then "FX_PipeB" on the tile, the latter showing the top entrance for TOP, the bottom one
    // for BOT, both for ONLY and none for MID.
    void SetVerticalPosition(TILE_PIPE_POS pos);
    // The tile's pipe effects go back to the effect pool with it.
    void OnReturnToPool() override;

    TILE_PIPE_POS verticalPosition = TILE_PIPE_POS::ONLY;
    engine::GameObject* pipeEffect() const { return _pipe.Get(); }
    engine::GameObject* entranceEffect() const { return _entrance.Get(); }

private:
    void ReturnEffects();
    engine::WeakRef<engine::GameObject> _pipe;
    engine::WeakRef<engine::GameObject> _entrance;
};
