#include "economy/live/LiveFeatureServices.h"

#include "economy/league/LeagueServices.h"
#include "economy/live/ContentsData.h"
#include "net/NetworkClient.h"

void LiveFeatureServices::Install() {
    LeagueServices::Install();
    auto* client = VexaFramework::Network::NetworkClient::Instance();
    if (!client)
        return;
    auto& hooks = client->messageHooks();
    hooks.updateLeagueInfo = [](const VexaFramework::Network::LeagueGameEndData& data) {
        if (ContentsData* live = ContentsData::Instance())
            live->UpdateLeagueInfo(data);
    };
    // The level-start reply: the league's try count and the points a win gives; the league's
    // per-level analytics counters start again.
    hooks.levelStartLiveEvents = [](int32_t tryCount, int32_t addLeaguePoint, int32_t addSeasonPoint) {
        ContentsData* live = ContentsData::Instance();
        if (!live)
            return;
        if (::LeagueInfo* league = live->LeagueInfo()) {
            league->SetLevelStartInfo(tryCount, addLeaguePoint);
            const bool joinReported = live->leagueAppevenData.isJoinAppevent;
            const std::string startItems = live->leagueAppevenData.levelStartItemStr;
            live->leagueAppevenData = {};
            live->leagueAppevenData.isJoinAppevent = joinReported;
            live->leagueAppevenData.levelStartItemStr = startItems;
        }
    };
    hooks.updateSeasonPassInfo = [](const VexaFramework::Network::SeasonPassGameEndData& data) {
        if (ContentsData* live = ContentsData::Instance())
            live->UpdateSeasonPassInfo(data);
    };
}
