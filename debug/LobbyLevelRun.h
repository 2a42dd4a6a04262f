#pragma once
// A level played as from the lobby, headless (`nestwell --headless --level N --autoplay`): the
// login (its start button tapped as a player taps it), the lobby, the level-start popup (a life
// and the start report), the board scene with its level runner, the level's end report and the
// way back to the lobby. The runner (a LevelRunSettings with `fromLobby`, the board scene's tool)
// plays the board and prints the result line; this walk answers the popups before the board.
#include <cstdint>

namespace engine {
class World;
}

class LobbyLevelRun {
public:
    // Plays level `gid` of the level cache in `world` (the game's start installed), answering
    // the level-start popup (taking its offers only with `acceptOffers`). 0 once the lobby is
    // back (or the runner has nothing left to play); 1, the reason on standard error, when the
    // cache has no level `gid`, no life can be spent, the level got stuck or `frameBudget`
    // frames ran out first.
    static int Run(engine::World& world, int32_t gid, int64_t frameBudget, bool acceptOffers);
};
