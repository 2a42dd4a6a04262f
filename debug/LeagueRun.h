#pragma once
// --league (headless): starts the game, presses the login's start button and, in the lobby, follows
// the league as the player sees it, one line per step:
//   league level 31
//   league info remain 604790 joined 0 join_available 1 points 0 reward_available 0 max_grade 4
//   league invitation
//   league button
//   league ranking members 20 me rank 7 points 120 tier 0
//   league result raise 1 reward 1000x500 1001x5
// The button is pressed as a player presses it once the league runs (the invitation while not
// joined, the ranking once joined). Answers 0 once the ranking (or, for a player below the
// league's level or without a league, the lobby) has been reached; 1 when the budget ran out.
#include <cstdint>

namespace engine {
class World;
}

class LeagueRun {
public:
    static int Run(engine::World& world, int64_t frameBudget);
};
