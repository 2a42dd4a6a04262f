/*
 * Fills a NetworkHooks with lambdas over the popup library, the popup manager and the loading
 * blocker, so that the network layer calls plain functions instead of popup classes. The lambdas
 * look their singletons up when they run, not when Defaults is called, so one set can be made
 * before a scene has its popups. They capture nothing and share no state. resetAndRestartGame
 * stays empty here, and calling an empty std::function throws, so a caller has to test it first.
 */
#include "net/NetworkHooks.h"

#include <utility>

#include "framework/popups/ErrorPopup.h"
#include "framework/popups/PopUpHelper.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/popups/UILoadingBlocker.h"
#include "framework/services/SharedLog.h"

namespace VexaFramework::Network {

using Popup::PopupLibrary;
using Popup::PopupManager;

NetworkHooks NetworkHooks::Defaults() {
    NetworkHooks hooks;
    hooks.showConnectionLost = [] {
        PopupLibrary* library = PopupLibrary::Instance();
        if (!library) {
            SharedLog::Error("No popup library in this scene: can't show the connection-lost popup");
            return;
        }
        // The second argument is what separates this hook from showConnectionLostAtOnce: true
        // here, false there, with all the others equal.
        PopupManager::Instance()->ShowPopup(library->PopUpConnectionLost, true, false, false, nullptr, true);
    };
    hooks.showConnectionLostAtOnce = [] {
        if (PopupLibrary* library = PopupLibrary::Instance())
            PopupManager::Instance()->ShowPopup(library->PopUpConnectionLost, false, false, false, nullptr,
                                                true);
    };
    hooks.showNetworkError = [] { PopUpHelper::PopUpNetworkError(); };
    hooks.showFatalError = [](const std::string& message, std::function<void()> onClose) {
        // Clearing comes before the library check, so the old popups go even in a scene that
        // cannot show the error popup; onClose does not run there.
        PopupManager::Instance()->ClearAll();
        PopupLibrary* library = PopupLibrary::Instance();
        if (!library) {
            SharedLog::Error("No popup library in this scene: can't show the error popup");
            return;
        }
        auto* popup = PopupManager::Instance()->ShowPopup<ErrorPopup>(library->ErrorPopup, false, false,
                                                                      false, nullptr, true);
        if (popup)
            popup->SetErrorMessage(message, std::move(onClose));
    };
    hooks.showLoadingBlocker = [](bool hide) {
        if (auto* blocker = UILoadingBlocker::Instance())
            blocker->ShowLoadingBlocker(hide);
    };
    hooks.closeLoadingBlocker = [] {
        if (UILoadingBlocker::HasInstance())
            UILoadingBlocker::Instance()->CloseLoadingBlocker();
    };
    hooks.isLoginScene = [] { return false; };
    return hooks;
}

}  // namespace VexaFramework::Network
