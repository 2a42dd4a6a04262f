/*
 * Builds the one shared context whose functions forward to the running game's own services. No
 * service is looked up while the context is being built: the functions fetch theirs when they are
 * called, so a popup manager or a store that appears later is still found. The first call makes
 * the context and later calls return the same pointer, so replacing one of its functions affects
 * all holders.
 */
#include "economy/sales/SalesContext.h"

#include "data/DataManager.h"
#include "economy/store/IAPManager.h"
#include "framework/popups/PopUpHelper.h"
#include "framework/popups/PopupManager.h"
#include "framework/popups/UILoadingBlocker.h"
#include "framework/util/DateTime.h"
#include "framework/util/GlobalFunctions.h"

std::shared_ptr<SalesContext> SalesContext::Live() {
    static std::shared_ptr<SalesContext> live = [] {
        auto context = std::make_shared<SalesContext>();
        context->isOffline = [] { return VexaFramework::GlobalFunctions::IsOffline(); };
        context->showConnectionLost = [] { PopUpHelper::PopUpNetworkError(); };
        context->showPopup = [](const std::string& popupTemplate, bool afterActive) -> engine::GameObject* {
            auto* popups = VexaFramework::Popup::PopupManager::Instance();
            return popups ? popups->ShowPopup(popupTemplate, afterActive) : nullptr;
        };
        context->showBlocker = [] {
            if (UILoadingBlocker* blocker = UILoadingBlocker::Instance())
                blocker->ShowLoadingBlocker(false);
        };
        // `HasInstance` is asked first, so that closing does not go through `Instance()` when
        // there is no blocker to close.
        context->closeBlocker = [] {
            if (UILoadingBlocker::HasInstance())
                UILoadingBlocker::Instance()->CloseLoadingBlocker();
        };
        context->store = [] { return IAPManager::Instance(); };
        context->playerLevel = [] { return DataManager::MyInfo().current_game_level; };
        context->now = [] {
            return std::chrono::duration_cast<std::chrono::seconds>(
                       VexaFramework::UtcNow().time_since_epoch())
                .count();
        };
        return context;
    }();
    return live;
}
