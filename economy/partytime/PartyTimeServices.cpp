/*
 * Connects party time to the network layer and to analytics by filling in callbacks that work on
 * the record held by ContentsData. An info reply creates or replaces that record; the level-end
 * callbacks then pass the reported result and the server's reply on to PartyTimeRecord. Each
 * callback looks the holder up when it is called, so it follows the current record and copes with
 * none being there.
 */
#include "economy/partytime/PartyTimeServices.h"

#include "economy/live/ContentsData.h"
#include "economy/partytime/PartyTimeRecord.h"
#include "economy/partytime/PopUpPartyTimeGuide.h"
#include "net/NetworkClient.h"
#include "net/NetworkMessageFunctions.h"
#include "services/AnalyticsService.h"

using VexaFramework::Network::NetPartyTimeDataOnLogin;
using VexaFramework::Network::NetworkClient;
using VexaFramework::Network::NetworkMessageFunctions;

void PartyTimeServices::RegisterTemplates() {
    PopUpPartyTimeGuide::RegisterTemplate();
}

void PartyTimeServices::Install() {
    RegisterTemplates();
    if (AnalyticsService* analytics = AnalyticsService::Instance())
        analytics->partyTimeLoginStep = []() -> std::optional<int32_t> {
            ContentsData* live = ContentsData::Instance();
            // No record gives no value, while a streak at step 0 gives 0, so analytics can tell
            // the two apart.
            if (!live || !live->PartyTimeDataOnLogin)
                return std::nullopt;
            return live->PartyTimeDataOnLogin->oneClearStep;
        };
    NetworkClient* client = NetworkClient::Instance();
    // Without a client the templates and the analytics callback above are still installed; only
    // the message hooks are left out.
    if (!client)
        return;
    auto& hooks = client->messageHooks();
    hooks.isPartyTimeAvailable = [] {
        ContentsData* live = ContentsData::Instance();
        return live && live->IsPartyTimeAvailable();
    };
    hooks.partyTimeInit = [](const NetPartyTimeDataOnLogin& data) {
        if (ContentsData* live = ContentsData::Instance()) {
            // A step lost but not yet announced stays to be announced.
            const int32_t lost =
                live->PartyTimeDataOnLogin ? live->PartyTimeDataOnLogin->LastStepJustBeforeLoss : 0;
            // emplace destroys the old record, so the lost step is read before it and written back
            // after. With a 2 still unannounced, the new record carries 2 whatever the reply
            // holds.
            NetPartyTimeDataOnLogin& record = live->PartyTimeDataOnLogin.emplace(data);
            record.LastStepJustBeforeLoss = lost;
            PartyTimeRecord::Init(record);
        }
    };
    // Tests only that a record is held, not that party time is on. OnLevelEndReported is meant for
    // a level ended during party time, so that condition rests with the caller.
    hooks.partyTimeLevelEnd = [](bool won) {
        if (ContentsData* live = ContentsData::Instance(); live && live->PartyTimeDataOnLogin)
            PartyTimeRecord::OnLevelEndReported(*live->PartyTimeDataOnLogin, won);
    };
    hooks.partyTimeFromLevelEnd = [](int32_t step, int32_t remainTime) {
        if (ContentsData* live = ContentsData::Instance(); live && live->PartyTimeDataOnLogin)
            PartyTimeRecord::OnLevelEndReply(*live->PartyTimeDataOnLogin, step, remainTime);
    };
}

void PartyTimeServices::RequestInfo(std::function<void()> done) {
    NetworkMessageFunctions::Net_PartyTime_Init(std::move(done));
}
