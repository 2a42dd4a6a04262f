#include "economy/live/LiveFeatureServices.h"

#include "economy/LifeSystem.h"
#include "economy/live/ContentsData.h"
#include "net/NetworkClient.h"
#include "services/outside/ExternalServices.h"

void LiveFeatureServices::Install() {
    auto* client = VexaFramework::Network::NetworkClient::Instance();
    if (!client)
        return;
    // The outside services' continuations: analytics of decoration spends, prediction events,
    // the reminders after each save.
    ExternalServices::InstallHooks();
    if (LifeSystem* lives = LifeSystem::Instance())
        lives->onLifeUsed = [](int32_t lifeCount) { ExternalServices::NoteLifeCount(lifeCount); };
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
