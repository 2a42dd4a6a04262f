#pragma once
// The common form of the lobby's one-question alerts: each drops in from above the screen over
// `DropDuration` and takes no tap until it has landed. `ShowAlert` opens one after the active
// popup, on the dark background, and hands it to `onClosed` when it has closed, so the opener can
// read the alert's answer.
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "framework/popups/DefaultPopup.h"
#include "framework/popups/PopupManager.h"

class LobbyDropInAlert : public DefaultPopup {
public:
    static constexpr float DropDuration = 0.5f;

    void PopupCreated() override;
    void PlayPopupInAnimation() override;

protected:
    template <class T>
    static T* ShowAlert(const std::string& popupTemplate, std::function<void(T&)> onClosed) {
        auto* popup = VexaFramework::Popup::PopupManager::Instance()->ShowPopup<T>(popupTemplate, true);
        if (popup && onClosed) {
            engine::WeakRef<T> self(popup);
            popup->SetPopupClosedAction([self, onClosed] {
                if (T* p = self.Get())
                    onClosed(*p);
            });
        }
        return popup;
    }
};
