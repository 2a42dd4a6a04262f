#pragma once
// The popup stack. At most one popup is current: the one the player sees and the only one that
// may close. Other popups wait on a stack, newest on top: covered popups (a newer popup was shown
// over them and they moved out) and waiting popups (asked to open once the current one closes).
// Closing the current popup brings back the top of the stack; so waiting and covered popups come
// back newest first.
//
//   auto* popup = PopupManager::Instance()->ShowPopup<ErrorPopup>(PopupLibrary::Instance()->ErrorPopup);
//   popup->SetErrorMessage("...", [] { ... });   // chained when the popup has closed
//
// Popups are made under the popup library of the loaded scene from their template name. The
// manager itself is a plain object made on first use and kept for the whole run.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/popups/PopupAnimation.h"
#include "framework/popups/PopupBase.h"
#include "framework/services/TLog.h"

namespace VexaFramework::Popup {

class PopupLibrary;

class PopupManager {
public:
    static PopupManager* Instance();

    // Shows a popup made from the template `popupTemplate` and gives its object, or nullptr when
    // no popup library exists or the template makes no popup (logged; nothing changes then).
    // With showAfterActiveIsClosed and a popup current, the new popup waits on the stack and
    // opens when the current one has closed (runBeforePlayIn is not called for it). Otherwise
    // the current popup moves out onto the stack and the new one plays in.
    engine::GameObject* ShowPopup(const std::string& popupTemplate, bool showAfterActiveIsClosed = false,
                                  bool showLighterBackground = false, bool readFromPool = false,
                                  std::function<void(PopupBase*)> runBeforePlayIn = nullptr,
                                  bool showDarkBackground = true);
    template <class T>
    T* ShowPopup(const std::string& popupTemplate, bool showAfterActiveIsClosed = false,
                 bool showLighterBackground = false, bool readFromPool = false,
                 std::function<void(PopupBase*)> runBeforePlayIn = nullptr, bool showDarkBackground = true) {
        engine::GameObject* made = ShowPopup(popupTemplate, showAfterActiveIsClosed, showLighterBackground,
                                             readFromPool, std::move(runBeforePlayIn), showDarkBackground);
        return made ? made->GetComponent<T>() : nullptr;
    }

    // Closes `popup` when it is the current popup (it plays out, runs its closed hook and is
    // destroyed; then the top of the stack comes back). Any other popup is refused with a logged
    // error. The close sound plays in both cases.
    void ClosePopup(PopupBase* popup);
    // Destroys every popup on the stack at once and hides the dim background; the current popup
    // stays on screen.
    void ClearStackWithoutAnimation();
    // Destroys every popup at once (stacked, current and closing) without closed hooks or sounds,
    // hides the dim background and resets the manager.
    void ClearAll();

    PopupBase* currentPopup() const { return _currentPopup.Get(); }
    // The live popups of the stack, top first.
    std::vector<PopupBase*> StackedPopups() const;

    engine::WeakRef<PopupBase> _currentPopup;
    std::vector<engine::WeakRef<PopupBase>> _popups;  // back() is the top of the stack
    bool AreThereActivePopups = false;
    TLog myLog{"PopupManager", true};

    static constexpr const char* OpenSound = "zk_sfx_ui_common_popup_open";
    static constexpr const char* CloseSound = "zk_sfx_ui_common_popup_close";
    static constexpr float BackgroundFadeIn = 0.3f;

private:
    PopupManager() = default;
    void KillCurrent(PopupBase* popup);
    void OnClosedPopupPlayedOut(uint64_t ticket, engine::WeakRef<PopupBase> popup);
    void DestroyPopup(PopupBase* popup);
    engine::WeakRef<PopupBase> PopLive();
    void DropDeadFromStack();

    // The popup that will play in when the covered popup's out-animation ends; the ticket ties
    // that completion to this show, so a clear in between can cancel or settle it.
    uint64_t pendingInTicket_ = 0;
    engine::WeakRef<PopupBase> pendingCovered_;
    // Popups playing out after a close, each with the ticket of its completion.
    struct Closing {
        uint64_t ticket;
        engine::WeakRef<PopupBase> popup;
    };
    std::vector<Closing> closing_;
    uint64_t nextTicket_ = 1;
};

}  // namespace VexaFramework::Popup
