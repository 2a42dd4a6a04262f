/*
 * Builds a message popup with one or two buttons and funnels its taps and automatic answers into a
 * single close. Register wires the buttons, Answer picks between the same two handlers, and Accept
 * hands the decision to onAccept when one is set. Decline sets the closing flag before closing,
 * after which both handlers return at once.
 */
#include "level/popups/PlainLevelPopup.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/popups/CommonPopups.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupManager.h"

void PlainLevelPopup::Register(const std::string& name, Content content) {
    if (engine::World::HasTemplate(name))
        return;
    engine::World::RegisterTemplate(name, [name, content](engine::GameObject& root) {
        using namespace VexaFramework::Popup;
        PopupFrame frame = BuildPopupFrame(
            root, {.title = content.title, .message = content.message, .buttons = content.buttons});
        auto* popup = root.AddComponent<PlainLevelPopup>();
        popup->popupName = name;
        popup->isOffer = content.isOffer;
        popup->startPos = {0, BelowScreenY(), 0};
        popup->message = frame.message;
        for (engine::Button* b : frame.buttons) popup->buttons.emplace_back(b);
        // With one button, front and back are the same button, so it gets the Decline listener
        // alone.
        popup->hasAccept = frame.buttons.size() > 1;
        if (popup->hasAccept)
            frame.buttons.front()->onClick.AddListener(popup, [popup] { popup->Accept(); });
        if (!frame.buttons.empty())
            frame.buttons.back()->onClick.AddListener(popup, [popup] { popup->Decline(); });
    });
}

PlainLevelPopup* PlainLevelPopup::Open(const std::string& name, bool showAfterActiveIsClosed) {
    return VexaFramework::Popup::PopupManager::Instance()->ShowPopup<PlainLevelPopup>(
        name, showAfterActiveIsClosed);
}

void PlainLevelPopup::SetMessage(const std::string& text) {
    if (engine::Text* t = message.Get())
        t->set_text(text);
}

void PlainLevelPopup::Accept() {
    if (_closing)
        return;
    if (onAccept)
        onAccept(*this);
    else
        Decline();
}

void PlainLevelPopup::Decline() {
    if (_closing)
        return;
    _closing = true;
    Close();
}

void PlainLevelPopup::Answer(bool acceptOffers) {
    // An offer answered with acceptOffers false goes to Decline; a two-button choice that is no
    // offer goes to Accept either way.
    if (hasAccept && (!isOffer || acceptOffers))
        Accept();
    else
        Decline();
}

void PlainLevelPopup::PlayPopupInAnimation() {
    SimplePopup::PlayPopupInAnimation();
    // Appended behind the base animation's steps, so IsAnswerable stays false until they have run.
    _inAnimation.AppendCallback([this] { _shown = true; });
}

void PlainLevelPopup::OnPopupClosed() {
    if (auto action = std::move(OnPopupClosedAction)) {
        // Cleared before the call, so a repeated close finds nothing to run and the action may set
        // a new one.
        OnPopupClosedAction = nullptr;
        action();
    }
}
