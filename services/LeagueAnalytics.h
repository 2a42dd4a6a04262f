#pragma once
// What the league events read of the league, handed over by the league itself (which sits
// beside services) at the moment of the event; none while the player has no league record.
#include <cstdint>
#include <functional>
#include <string>

struct LeagueAnalytics {
    int32_t myLeagueType = 0;
    int32_t myLeaguePoint = 0;
    int32_t myLank = 0;
    int32_t leagueStartLevel = 0;
    int32_t upCount = 0;
    int32_t downCount = 0;
    int32_t stayCount = 0;
    // The league event data of the level just played.
    int32_t continueCount = 0;
    std::string levelStartItemStr;
    int32_t inGameItem1Count = 0;
    int32_t inGameItem2Count = 0;
    int32_t inGameItem3Count = 0;
    int32_t inGameItem4Count = 0;
    // Party time's streak step, 0 when party time is off.
    int32_t partyTimeStep = 0;
    // Advances the up (1), down (-1) or stay (0) counter once.
    std::function<void(int32_t result)> advanceResultCounter;
    // Stores the in-level item text back into the league event data.
    std::function<void(const std::string&)> storeInGameItemStr;
};
