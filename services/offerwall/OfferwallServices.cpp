/*
 * Connects the offer wall's manager, its popups and the network client, which otherwise know
 * nothing of each other. Install fills the manager's context, through which a balance goes out to
 * the server, and the client's hooks, through which the server's answer comes back as a reward
 * popup and a spend. The callbacks look up their singletons when they run and do nothing useful
 * without them, so Install needs the manager and the client to exist only for its own assignments.
 */
#include "services/offerwall/OfferwallServices.h"

#include "data/DataManager.h"
#include "framework/popups/UILoadingBlocker.h"
#include "net/NetworkClient.h"
#include "net/NetworkMessageFunctions.h"
#include "services/AppEventManager.h"
#include "services/SignedAdViews.h"
#include "services/offerwall/TapJoyManager.h"

namespace {

using VexaFramework::Network::OfferwallCallback;

}  // namespace

// Returns a copy of the manager's current popup context, or one with empty callbacks when there is
// no manager.
OfferwallPopupContext OfferwallServices::Popups() {
    TapJoyManager* wall = TapJoyManager::Instance();
    return wall ? wall->popups : OfferwallPopupContext{};
}

void OfferwallServices::RegisterTemplates() {
    PopUpOffersReward::RegisterTemplate();
    PopUpOfferwallSuggest::RegisterTemplate();
}

void OfferwallServices::ShowOfferWall() {
    if (TapJoyManager* wall = TapJoyManager::Instance())
        wall->ShowOfferWall();
}

void OfferwallServices::ShowSuggest() {
    PopUpOfferwallSuggest::Open(Popups());
}

void OfferwallServices::Install(OfferwallPopupContext popups) {
    if (!popups.showOfferWall)
        popups.showOfferWall = ShowOfferWall;
    RegisterTemplates();
    // Without a manager this part is skipped, but the client's hooks below are still set.
    if (TapJoyManager* wall = TapJoyManager::Instance()) {
        wall->popups = popups;
        TapJoyManager::Context context;
        context.showLoadingBlocker = [] {
            if (UILoadingBlocker* blocker = UILoadingBlocker::Instance())
                blocker->ShowLoadingBlocker(false);
        };
        context.closeLoadingBlocker = [] {
            if (UILoadingBlocker* blocker = UILoadingBlocker::Instance())
                blocker->CloseLoadingBlocker();
        };
        context.sendReward = [](int32_t currency, std::vector<platform::OfferwallTransaction> transactions) {
            std::vector<OfferwallCallback> callbacks;
            // Each signed payout keeps its data and signature together as one callback entry; the
            // strings are moved, as the list is this lambda's own.
            for (auto& transaction : transactions)
                callbacks.push_back({std::move(transaction.data), std::move(transaction.signature)});
            VexaFramework::Network::NetworkMessageFunctions::Net_SendOfferWallReward(nullptr, currency,
                                                                                     std::move(callbacks));
        };
        context.playerId = [] { return DataManager::GetTVUID(); };
        context.reportCompleted = [] {
            AppEventManager::AppEvent_REWARD_AD_WATCHING_COMPLETED(Enum_AD_Type::OFFERWALL);
        };
        wall->SetContext(std::move(context));
    }
    auto* client = VexaFramework::Network::NetworkClient::Instance();
    if (!client)
        return;
    // This must stay a reference: on a copy, the assignments below would never reach the client.
    auto& hooks = client->messageHooks();
    // Popups() is read when the reward arrives, so the popup gets the context held at that moment.
    hooks.showOfferwallReward = [](int32_t jewels) { PopUpOffersReward::Open(jewels, Popups()); };
    hooks.spendOfferWall = [](int32_t currency, const std::vector<std::string>& settled) {
        if (TapJoyManager* wall = TapJoyManager::Instance())
            wall->SpendOfferWall(currency, settled);
    };
    hooks.signedAdView =
        [](const std::string& placement) -> std::optional<std::pair<std::string, std::string>> {
        SignedAdViews* views = SignedAdViews::Instance();
        // A missing service and a placement without a view both end as nullopt, so the hook's user
        // has one case to handle.
        std::optional<platform::SignedAdView> view = views ? views->Take(placement) : std::nullopt;
        if (!view)
            return std::nullopt;
        return std::make_pair(view->data, view->signature);
    };
}
