#include "economy/live/LiveFeatureServices.h"

#include "economy/live/ContentsData.h"
#include "economy/partytime/PartyTimeServices.h"
#include "economy/piggy/PiggyBankServices.h"
#include "economy/spin/SpinServices.h"
#include "net/NetworkClient.h"

void LiveFeatureServices::Install() {
    SpinServices::Install();
    PiggyBankServices::Install();
    PartyTimeServices::Install();
    auto* client = VexaFramework::Network::NetworkClient::Instance();
    if (!client)
        return;
    auto& hooks = client->messageHooks();
    hooks.updateLeagueInfo = [](const VexaFramework::Network::LeagueGameEndData& data) {
        if (ContentsData* live = ContentsData::Instance())
            live->UpdateLeagueInfo(data);
    };
    hooks.updateSeasonPassInfo = [](const VexaFramework::Network::SeasonPassGameEndData& data) {
        if (ContentsData* live = ContentsData::Instance())
            live->UpdateSeasonPassInfo(data);
    };
}
