#include "economy/live/LiveFeatureServices.h"

#include "economy/live/ContentsData.h"
#include "economy/seasonpass/SeasonPassServices.h"
#include "net/NetworkClient.h"

void LiveFeatureServices::Install() {
    SeasonPassServices::Install();
    auto* client = VexaFramework::Network::NetworkClient::Instance();
    if (!client)
        return;
    auto& hooks = client->messageHooks();
    hooks.updateLeagueInfo = [](const VexaFramework::Network::LeagueGameEndData& data) {
        if (ContentsData* live = ContentsData::Instance())
            live->UpdateLeagueInfo(data);
    };
    hooks.levelStartLiveEvents = [](int32_t tryCount, int32_t /*addLeaguePoint*/, int32_t addSeasonPoint) {
        SeasonPassServices::OnLevelStart(tryCount, addSeasonPoint);
    };
    hooks.updateSeasonPassInfo = [](const VexaFramework::Network::SeasonPassGameEndData& data) {
        if (ContentsData* live = ContentsData::Instance())
            live->UpdateSeasonPassInfo(data);
    };
}
