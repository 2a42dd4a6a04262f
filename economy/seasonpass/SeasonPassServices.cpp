/*
 * Connects the season pass to the popup templates, the network client and the analytics. Install
 * sets callbacks that look up the season when they are called, so a season that arrives or changes
 * later is picked up without installing again. OnLevelStart works apart from them and writes a
 * level's values straight to the held season.
 */
#include "economy/seasonpass/SeasonPassServices.h"

#include "economy/live/ContentsData.h"
#include "economy/seasonpass/PopupSeasonPass.h"
#include "economy/seasonpass/PopupSeasonPassBuy.h"
#include "economy/seasonpass/PopupSeasonPassEnd.h"
#include "economy/seasonpass/PopupSeasonPassInfo.h"
#include "economy/seasonpass/PopupSeasonPassStart.h"
#include "economy/seasonpass/SeasonPassInfo.h"
#include "economy/seasonpass/SeasonPassRewardFx.h"
#include "economy/seasonpass/SeasonPassSystem.h"
#include "net/NetworkClient.h"
#include "services/AnalyticsService.h"

void SeasonPassServices::RegisterTemplates() {
    PopupSeasonPassStart::RegisterTemplate();
    PopupSeasonPass::RegisterTemplate();
    PopupSeasonPassInfo::RegisterTemplate();
    PopupSeasonPassEnd::RegisterTemplate();
    PopupSeasonPassBuy::RegisterTemplate();
    SeasonPassRewardFx::RegisterTemplate();
    SeasonPassVipFX::RegisterTemplate();
}

// Takes the season from ContentsData, which can still hold one that the service dropped below its
// level gate. Without a season the values are discarded.
void SeasonPassServices::OnLevelStart(int32_t tryCount, int32_t addSeasonPoint) {
    ContentsData* live = ContentsData::Instance();
    if (live && live->SeasonPassInfo())
        live->SeasonPassInfo()->SetLevelStartInfo(tryCount, addSeasonPoint);
}

void SeasonPassServices::Install() {
    RegisterTemplates();
    // The client and the analytics service must exist when Install runs; a hook whose owner is
    // missing is skipped.
    if (auto* client = VexaFramework::Network::NetworkClient::Instance())
        client->messageHooks().resetSeasonPassAddedPoint = [] {
            if (SeasonPassInfo* season = SeasonPassSystem::SeasonPassInfo())
                season->ResetAddedPoint();
        };
    if (AnalyticsService* analytics = AnalyticsService::Instance())
        analytics->seasonPass = []() -> std::optional<SeasonPassAnalytics> {
            SeasonPassSystem* system = SeasonPassSystem::Instance();
            SeasonPassInfo* season = SeasonPassSystem::SeasonPassInfo();
            // An empty result lets the reader tell "no season" from a season whose values are
            // zero.
            if (!system || !season)
                return std::nullopt;
            SeasonPassAnalytics values;
            values.seasonId = season->GetMySeasonId();
            values.step = season->GetMySeasonStep();
            values.mySeasonPoint = season->mySeasonPoint;
            values.isVipPass = season->isVipPass();
            values.isSeasonOnGoing = season->IsSeasonOnGoing();
            values.seasonStartLevel = system->GetSeasonStartLevel();
            values.startMoveCount = system->startMoveCount;
            values.startItemUseCount = system->startItemUseCount;
            values.ingameItemUseCount = system->ingameItemUseCount;
            values.ingameMove5Count = system->ingameMove5Count;
            values.ingameMove3Count = system->ingameMove3Count;
            return values;
        };
}
