#pragma once
// The base of every popup. Popups are shown and closed only through the popup manager; a popup
// registers its own Close with the back key when it is created and removes it when it closes.
#include <cstdint>
#include <string>

#include "framework/popups/PopupAnimation.h"
#include "framework/ui/UIObject.h"

namespace VexaFramework::Popup {

class PopupBase : public UIObject {
public:
    // Runs after the popup has played out, just before its object is destroyed.
    virtual void OnPopupClosed() {}
    // Takes the back-key action off and asks the manager to close this popup (refused unless it
    // is the current popup).
    virtual void Close();
    virtual void PlayPopupInAnimation() = 0;
    // Starts the out-animation and gives its sequence; the manager goes on when it completes.
    virtual PopupSequence PlayPopupOutAnimation() = 0;
    // Called by the manager right after the popup's object was made: registers Close with the
    // back key.
    virtual void PopupCreated();
    virtual void HideSelf();
    virtual void ShowSelf();
    // Puts the popup out of the way at once, without an animation.
    virtual void PlayPopupOutFast() = 0;
    virtual bool IgnoreBackButton() { return false; }

    // The popup's class name without its namespace ("PopUpConnectionLost"), by which callers
    // avoid opening a popup twice.
    std::string PopupClassName() const;

    int32_t FrameCreated = 0;
};

}  // namespace VexaFramework::Popup
