#include "framework/popups/DefaultPopup.h"

#include <exception>

void DefaultPopup::OnPopupClosed() {
    if (!OnPopupClosedAction)
        return;
    // Taken out first: the action runs once, and may set the next one itself.
    auto action = std::move(OnPopupClosedAction);
    OnPopupClosedAction = nullptr;
    try {
        action();
    } catch (const std::exception& e) {
        myLog.LogError("Error OnPopupClosed : {0}", e.what());
    } catch (...) {
        myLog.LogError("Error OnPopupClosed : {0}", "unknown error");
    }
}
