#pragma once
// What the level tells the league's analytics counters (ContentsData's LeagueAppevenData) as it
// happens: the start boosters of the level, each in-level item used, each continue bought. The
// league's medal event reads them when the level's points are added in the lobby. The counters
// start again with each level-start reply.
#include <cstdint>
#include <string>
#include <vector>

class LeagueLevelEvents {
public:
    // An in-level item of id 2 to 5 (hammer, drill, vacuum, bomb) was used; other ids count nothing.
    static void CountInGameItem(int32_t iid);
    // More moves were taken after the moves ran out.
    static void CountContinue();
    // The start boosters placed at the level's start, by name ("NONE" is sent for none).
    static void SetLevelStartItems(const std::vector<std::string>& names);
};
