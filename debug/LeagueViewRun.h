#pragma once
// The tester's look at the league's ranking and result (`nestwell --until-scene _2_Lobby
// --league-view ranking|result [--screenshot FILE]`, headless or in the window): once the lobby has
// settled, asks the game server for the league as the lobby does; "ranking" then asks for the
// room's ranking and opens the ranking popup, printing one line per member
//   rank 3 id 1000000001 name Me points 20 tier 0 move 1 (you)
// "result" claims the ended season's result (run the server's clock past the season:
// NESTWELL_SERVER_CLOCK_OFFSET=604800), prints the final standing and the reward, takes the
// result popup to its reward box, opens it, claims it (the icons fly and the reward is granted)
// and prints the player's item, life and unlimited-life counts after the grant. With a screenshot
// the ranking (or the result popup) is written to FILE and the opened box to FILE with "-box"
// before its extension. 0, or 1 (the reason on standard error) when the server has no league,
// no room or no result for the player.
#include <string>

#include "debug/TapDriver.h"

class LeagueViewRun {
public:
    static int RunOnScene(engine::World& world, ScreenDriver& driver, const std::string& mode,
                          const std::string& screenshot);
};
