#pragma once
// The base of most of the game's popups: an action run once the popup has closed, by which
// callers chain a sequence of popups. A failure inside the action is logged
// ("Error OnPopupClosed : ...") and goes no further, so the close always completes.
#include <functional>

#include "framework/popups/SimplePopup.h"

class DefaultPopup : public VexaFramework::Popup::SimplePopup {
public:
    void OnPopupClosed() override;
    void SetPopupClosedAction(std::function<void()> action) { OnPopupClosedAction = std::move(action); }

    std::function<void()> OnPopupClosedAction;
};
