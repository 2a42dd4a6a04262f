#pragma once
// The one way a reward (reward item id, count) reaches the player. Every grant site of the game
// (level end, store, spin, league, season pass, sales, boxes) calls Apply, so that no path can
// drop coins, jewels, batteries, lives or timed boosters because it only knows items.
//
//   RewardGrant::Apply(1000, 250);        // coins, on the data manager's player and the lives service
//
// The table of ids:
//   2-8          item and start-booster stock (an id the player has no row for grants nothing
//                and logs "UpdateReward failed : {id}, {count}")
//   9, 12, 15    seconds on the named countdowns "ROCKET", "TNT", "WILD" (extended when running)
//   18           lives (refused while lives are full)
//   19, 20, 21   seconds of unlimited life (which also fills the lives)
//   1000-1002    coins, jewels, batteries
// A count of 0 or less grants nothing, whatever the id; an id outside the table is logged.
#include <cstdint>
#include <string>

class LifeSystem;
class UserInfo;

class RewardGrant {
public:
    struct Targets {
        UserInfo* player = nullptr;
        LifeSystem* lives = nullptr;
    };

    // Whether something was granted.
    static bool Apply(int32_t iid, int32_t count);
    static bool Apply(const Targets& targets, int32_t iid, int32_t count);

    // The countdown name of a timed booster id (9, 12, 15), or "" for another id.
    static std::string TimedBoosterKey(int32_t iid);
    // The icon sprite of a reward id, "" when it has none.
    static std::string IconName(int32_t iid);
    // What a reward view shows: whole hours and "h" for id 19, "x" and the count otherwise.
    static std::string CountText(int32_t iid, int32_t count);
};
