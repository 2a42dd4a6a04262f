#pragma once
// --spin N (headless): starts the game, presses the login's start button, and once the lobby has
// started and asked for its live features prints their state, then spins the lucky wheel N times
// through its popup as the player does (one battery a spin, the server's draw). Lines:
//   party_time on 1 step 0 remain 39600 lost 0
//   piggy on 1 usable 1 saved 30/400 each 30 product vd_piggy_bank_299
//   spin 1 sid 3 prize 1000x300 batteries 2 coins 800 jewels 20
// (a spin without a battery prints "spin 2 no battery"). Answers 0, or 1 when the frame budget
// ran out.
#include <cstdint>

namespace engine {
class World;
}

class LiveFeatureRun {
public:
    static int Run(engine::World& world, int32_t spins, int64_t frameBudget);
};
