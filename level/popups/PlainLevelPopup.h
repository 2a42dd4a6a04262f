#pragma once
// The plain form of the level flow's popups, until their full screens come: a title, a message
// and one or two buttons. A popup with two buttons is an offer or a choice (the first button
// accepts, the second declines by closing); one with a single button only closes. Each popup of
// the flow is registered under the name the flow opens it by ("LevelStartPopup",
// "PopUpLevelSuccess", "LevelFailSlidePopup", "PopUpLevelRestart", ...).
//
//   PlainLevelPopup::Register("PopUpLevelRestart", {.title = "Level failed", .buttons = {"OK"}});
//   auto* popup = PlainLevelPopup::Open("PopUpLevelRestart");
//   popup->OnPopupClosedAction = [] { ... };
//
// Automatic play answers these popups by `Answer`.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "framework/popups/SimplePopup.h"
#include "level/popups/IAutoAnswerPopup.h"

namespace engine {
class Text;
}

class PlainLevelPopup : public VexaFramework::Popup::SimplePopup, public IAutoAnswerPopup {
public:
    struct Content {
        std::string title;
        std::string message;
        std::vector<std::string> buttons;  // one or two
        bool isOffer = false;              // accepting costs the player something (jewels, a video)
    };

    // Registers the template (once per name; a later call with the same name changes nothing).
    static void Register(const std::string& name, Content content);
    // Opens it through the popup stack (after the active popup when asked); null when no popup
    // library exists.
    static PlainLevelPopup* Open(const std::string& name, bool showAfterActiveIsClosed = false);

    std::string popupName;
    bool isOffer = false;
    bool hasAccept = false;
    engine::WeakRef<engine::Text> message;
    // The first button of a two-button popup; it decides itself whether the popup closes.
    std::function<void(PlainLevelPopup&)> onAccept;
    // Runs once when the popup has closed, whichever button closed it.
    std::function<void()> OnPopupClosedAction;

    void SetMessage(const std::string& text);
    void Accept();
    void Decline();
    // What automatic play does: an offer is accepted only with `acceptOffers`; a choice that is
    // no offer (start the level) is accepted; a single button closes.
    void Answer(bool acceptOffers) override;
    // It has played in and takes taps.
    bool IsShown() const { return _shown; }
    bool IsAnswerable() const override { return _shown; }
    // A popup with a single button ends the level (success, restart).
    bool EndsLevel() const override { return !hasAccept; }

    void PlayPopupInAnimation() override;
    void OnPopupClosed() override;

private:
    bool _closing = false;
    bool _shown = false;
};
