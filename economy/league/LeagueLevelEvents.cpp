#include "economy/league/LeagueLevelEvents.h"

#include "economy/live/ContentsData.h"

namespace {

// The counters of a running game only: a level played in a test world without the live state
// leaves nothing behind.
LeagueAppevenData* Counters() {
    return ContentsData::HasInstance() ? &ContentsData::Instance()->leagueAppevenData : nullptr;
}

}  // namespace

void LeagueLevelEvents::CountInGameItem(int32_t iid) {
    LeagueAppevenData* c = Counters();
    if (!c)
        return;
    switch (iid) {
        case 2:
            ++c->inGameItem1Count;
            break;
        case 3:
            ++c->inGameItem2Count;
            break;
        case 4:
            ++c->inGameItem3Count;
            break;
        case 5:
            ++c->inGameItem4Count;
            break;
        default:
            break;
    }
}

void LeagueLevelEvents::CountContinue() {
    if (LeagueAppevenData* c = Counters())
        ++c->continueCount;
}

void LeagueLevelEvents::SetLevelStartItems(const std::vector<std::string>& names) {
    LeagueAppevenData* c = Counters();
    if (!c)
        return;
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : "+") + name;
    c->levelStartItemStr = text;
}
