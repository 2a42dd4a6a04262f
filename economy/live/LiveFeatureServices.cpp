#include "economy/live/LiveFeatureServices.h"

#include "economy/CurrencyDisplayHooks.h"
#include "economy/LifeSystem.h"
#include "economy/league/LeagueServices.h"
#include "economy/live/ContentsData.h"
#include "economy/partytime/PartyTimeServices.h"
#include "economy/piggy/PiggyBankServices.h"
#include "economy/sales/SalesServices.h"
#include "economy/seasonpass/SeasonPassServices.h"
#include "economy/spin/SpinServices.h"
#include "economy/storefront/StoreFrontLinks.h"
#include "net/NetworkClient.h"
#include "services/offerwall/OfferwallServices.h"
#include "services/outside/ExternalServices.h"

void LiveFeatureServices::Install() {
    // The offer wall (its payout, its popups and the store's roads to it) and the signed views
    // of the server-paid video rewards.
    OfferwallServices::Install(
        {.playJewelObtainEffect = CurrencyDisplayHooks::PlayJewelObtainEffect, .showOfferWall = nullptr});
    if (StoreFrontLinks* links = StoreFrontLinks::Instance()) {
        links->showOfferWall = OfferwallServices::ShowOfferWall;
        links->showOfferWallSuggest = OfferwallServices::ShowSuggest;
    }
    SeasonPassServices::Install();
    SalesServices::Install();
    LeagueServices::Install();
    SpinServices::Install();
    PiggyBankServices::Install();
    PartyTimeServices::Install();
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
    // The level-start reply: the season's points, the league's try count and the points a win
    // gives; the league's per-level analytics counters start again.
    hooks.levelStartLiveEvents = [](int32_t tryCount, int32_t addLeaguePoint, int32_t addSeasonPoint) {
        SeasonPassServices::OnLevelStart(tryCount, addSeasonPoint);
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

void LiveFeatureServices::OnLoginAnswered() {
    SalesServices::OnLoginAnswered();
}

void LiveFeatureServices::OnLoginSceneStart() {
    SalesServices::OnLoginSceneStart();
}
