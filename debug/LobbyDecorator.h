#pragma once
// Headless decoration as a tester asks for it (`nestwell --headless --decorate EPISODE:SLOT:VARIANT`):
// through the login to the lobby, then for each choice, in turn, the player's own road in the
// room: the episode entered through the episode select (when it is not the one shown), a tap on
// the slot's icon, its item dragged onto the slot, the variant picked in the variant window and
// confirmed, and the server's answer awaited. Then one line per slot of the episode shown,
// "slot ID variant V" (-1 when nothing is placed), and "episode CODE stars S coins C jewels J".
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class World;
}

struct DecorateChoice {
    int32_t episode = 0;  // episode code (10011)
    int32_t slot = 0;     // slot number in the episode, from 1
    int32_t variant = 0;  // variant index, from 0
};

class LobbyDecorator {
public:
    // Reads "EPISODE:SLOT:VARIANT". Answers the empty text, or what is wrong with it.
    static std::string Parse(const std::string& text, DecorateChoice& out);
    // 0 when every choice was placed; 1 (with the reason on standard error) when a choice could
    // not be made or the frames ran out.
    static int Run(engine::World& world, const std::vector<DecorateChoice>& choices, int64_t frameBudget);
};
