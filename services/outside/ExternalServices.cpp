/*
 * Connects the game's events to the outside services. Install hands the services their default
 * addresses, routes the age gate's steps to analytics and registers the popup templates.
 * InstallHooks then hangs callbacks on the network client and the data manager, so that spends,
 * sessions and saves reach analytics, the prediction queues and the reminders. OnFirstSceneStart
 * asks for the cross promotion and, when no setting names a host, relies on the one Install has
 * set. The two Note calls feed the promotion's own conditions while the game runs.
 */
#include "services/outside/ExternalServices.h"

#include "data/DataManager.h"
#include "data/scenes/GoogleFamilyPolicyPopup.h"
#include "engine/core/World.h"
#include "net/NetworkClient.h"
#include "platform/LocalPushStandIn.h"
#include "platform/UrlOpener.h"
#include "services/AppEventEnums.h"
#include "services/AppEventForSingularEvent.h"
#include "services/AppEventManager.h"
#include "services/maker/SDKInitializer.h"
#include "services/maker/TvnAppEvent.h"
#include "services/maker/TvnAppUserPredictionModelEvent.h"
#include "services/outside/CrossPromotion.h"
#include "services/outside/PopUpEpisodeShare.h"
#include "services/outside/PopUpNotificationList.h"
#include "services/outside/PopUpSupport.h"
#include "services/outside/ReviewPopup.h"
#include "services/outside/SaltmerePushMessages.h"
#include "services/outside/Vx_CrossPromotionPopup.h"

using Vx_CrossPromotion::CrossPromotionType;
using Vx_CrossPromotion::Vx_CrossPromotionBase;

void ExternalServices::Install(const Options& options) {
    engine::World& world = engine::World::Current();
    world.GetService<platform::UrlOpener>()->SetShowInWindow(options.window);
    // With no server base the default stays wholly empty; appending the path regardless would
    // leave a path without a host.
    if (auto* client = Tolvane::Analytics::TvnAppEvent::Instance())
        client->SetDefaultBaseURL(options.serverBase.empty() ? std::string()
                                                             : options.serverBase + MakerEventsPath);
    if (auto* promotion = Vx_CrossPromotionBase::Instance())
        promotion->SetDefaultHost(options.serverBase);
    // The age gate's steps: the launch funnel and the policy popup's own funnel.
    world.GetService<AgeGateAnalyticsSink>()->report = [](const AgeGateAnalyticsEvent& event) {
        // Only the funnel name "launch" selects the launch funnel; an event with any other name is
        // counted in the popup's funnel.
        if (event.funnel == "launch")
            AppEventManager::AppEvent_INITIAL_LAUNCH_FUNNEL(event.eventName);
        else
            AppEventManager::AppEvent_PP_POPUP_FUNNEL_M_1(event.eventName);
    };
    // The device's schedule is read at start: what fired while the game was away is listed.
    world.GetService<platform::LocalPushStandIn>();
    SaltmerePushMessages::Instance();
    RegisterTemplates();
}

void ExternalServices::RegisterTemplates() {
    ReviewPopup::RegisterTemplate();
    PopUpEpisodeShare::RegisterTemplate();
    PopUpSupport::RegisterTemplate();
    PopUpNotificationList::RegisterTemplate();
    Vx_CrossPromotionPopup::RegisterTemplate();
}

void ExternalServices::InstallHooks() {
    using VexaFramework::Network::NetworkClient;
    if (NetworkClient* client = NetworkClient::Instance()) {
        auto& hooks = client->messageHooks();
        hooks.jewelConsumed = [](const std::string& useType, int32_t price) {
            AppEventManager::AppEvent_JEWEL_CONSUMED(useType, price);
        };
        hooks.coinConsumed = [](int32_t category, int32_t price) {
            AppEventManager::AppEvent_COIN_CONSUMED(static_cast<COIN_COUNSUME_CATEGORY>(category), price);
        };
        hooks.sendSlotInstallAppEvent = [](int32_t imageIdx) { SendSlotInstallAppEvent(imageIdx); };
        hooks.predictionStartSession = [](bool add3Moves, int32_t rocket, int32_t tnt, int32_t wild) {
            if (auto* events = TolvaneAnalytics::TvnAppUserPredictionModelEvent::Instance())
                events->Send_UserPredictionModel_StartSession(add3Moves ? 1 : 0, rocket, tnt, wild);
        };
        // The prediction queues are written with the network client's undelivered messages.
        auto saved = std::move(client->onUnsentMessagesSaved);
        // The callback that was set before is kept in the capture and runs first, so one
        // notification serves both savers. It may be empty, hence the test before the call.
        client->onUnsentMessagesSaved = [saved] {
            if (saved)
                saved();
            // HasInstance is asked first, so a save made without a prediction object skips its
            // queues and never reaches Instance.
            if (TolvaneAnalytics::TvnAppUserPredictionModelEvent::HasInstance())
                TolvaneAnalytics::TvnAppUserPredictionModelEvent::Instance()->SaveUnsentMessagesToFile();
        };
    }
    // Every save schedules the week's reminders again from now.
    DataManager::Instance()->SetAfterSave([] {
        // A save can run while no world is current; the schedule is then left as it was.
        if (engine::World* world = engine::World::CurrentOrNull())
            SaltmerePushMessages::ScheduleWeek(*world->GetService<platform::LocalPushStandIn>());
    });
}

void ExternalServices::OnFirstSceneStart() {
    SDKInitializer::CreateSDKInitializer();
    if (auto* events = TolvaneAnalytics::TvnAppUserPredictionModelEvent::Instance())
        events->LoadUnSendRequests();
    if (auto* promotion = Vx_CrossPromotionBase::Instance())
        promotion->RequestCrossPromotionInfo(promotion->apiAddr(), Vx_CrossPromotionBase::AppKey,
                                             Vx_CrossPromotionBase::Command);
}

void ExternalServices::OnTitleScreenShown() {
    AppEventManager::AppEvent_INITIAL_LAUNCH_FUNNEL("01. Title Screen is Disaplyed");
    AppEventManager::APPEVENT_SESSION_SOUND_SETTING("1. Game Start Scene");
}

void ExternalServices::SendSlotInstallAppEvent(int32_t index) {
    static constexpr const char* kVariantEvents[] = {
        AppEventForSingularEvent::Singular_Plumvane_Object_Complete_1,
        AppEventForSingularEvent::Singular_Plumvane_Object_Complete_2,
        AppEventForSingularEvent::Singular_Plumvane_Object_Complete_3};
    // Variants count from 0 but the event names from 1: index 1 sends Complete_2, then the general
    // completion event. The range test also keeps an index such as -1 or 3 from reading outside
    // the three entries; those send the completion event alone.
    if (index >= 0 && index < 3)
        AppEventForSingularEvent::SendAppEvent(kVariantEvents[index]);
    AppEventForSingularEvent::SendAppEvent(AppEventForSingularEvent::Singular_Plumvane_Object_Complete);
}

// Sets a mark that lasts until the fail condition's next IsSatisfied. That test clears it even
// when the promotion bits are incomplete (41 = 1 + 8 + 32: initialised, switched on, banner
// ready), so a failure tested before the banner has arrived is not shown later.
void ExternalServices::NoteLevelFailed() {
    if (Vx_CrossPromotionBase* promotion = Vx_CrossPromotionBase::Instance())
        promotion->UpdateAdditionalConditionValue(CrossPromotionType::FailLobby, 1);
}

// The life condition starts at 1, so it cannot pass before a count is reported here. It passes at
// 0 or below and keeps passing until a higher count comes in: with bits 37 (1 + 4 + 32) set, 0
// lives passes and 1 does not.
void ExternalServices::NoteLifeCount(int32_t lives) {
    if (Vx_CrossPromotionBase* promotion = Vx_CrossPromotionBase::Instance())
        promotion->UpdateAdditionalConditionValue(CrossPromotionType::LifeZero, lives);
}
