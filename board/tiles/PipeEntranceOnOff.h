#pragma once
// The entrances of a pipe's "FX_PipeB" effect: the opening drawn at the top of a run of pipe
// tiles and the one at its bottom. `SetType` shows the openings of the tile's place in its run.
#include "board/tiles/TilePipe.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class PipeEntranceOnOff : public engine::Component {
public:
    engine::GameObject* topEntrance = nullptr;
    engine::GameObject* botEntrance = nullptr;

    // Both entrances off, then TOP shows the top one, BOT the bottom one, ONLY both, MID none.
    void SetType(TILE_PIPE_POS pos);

    // The effect's entrances, made as placeholder children (half a cell above and below the
    // tile) when the effect's template brings none.
    static PipeEntranceOnOff* On(engine::GameObject* effect);

private:
    void MakeMissingEntrances();
};
