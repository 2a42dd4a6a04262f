#pragma once
// --season-pass (headless): starts the game, presses the login's start button, and once the
// lobby's entry has fetched the season prints it:
//   season 1 points 3 step 1 remains 2024031 s vip 0
// then opens the track as the lobby button does, presses the claim button of the first reached
// step whose free reward is unclaimed, taps its reward box open and collects it, and prints what
// was granted and the balances before the claim and after the grant:
//   claimed step 1 1000x100
//   before coins 740 jewels 20 batteries 3
//   after  coins 840 jewels 20 batteries 3 lives 5
// Answers 0; 1 when no season came (below level 30, offline) or the frame budget ran out. With no
// reached step unclaimed it prints "no reward to claim" and answers 0.
#include <cstdint>

namespace engine {
class World;
}

class SeasonPassRun {
public:
    static int Run(engine::World& world, int64_t frameBudget);
};
