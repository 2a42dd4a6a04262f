/*
 * Builds the update popup, fills it and opens the store link. The template creates the parts with
 * empty texts, and Init must then supply the texts, the link and whether the popup can be closed.
 * The back button is blocked from the start of the opening animation to the start of the closing
 * one.
 */
#include "data/scenes/ForceUpdatePopup.h"

#include "data/bundles/LocalizationText.h"
#include "engine/core/World.h"
#include "framework/popups/BackButtonHandler.h"
#include "framework/popups/CommonPopups.h"
#include "framework/popups/PopupLayout.h"
#include "framework/services/SharedLog.h"
#include "platform/UrlOpener.h"

namespace {

void BuildForceUpdatePopup(engine::GameObject& root) {
    using namespace VexaFramework::Popup;
    PopupFrame frame = BuildPopupFrame(root, {.title = "", .message = "", .buttons = {"Close", "Update"}});
    auto* popup = root.AddComponent<ForceUpdatePopup>();
    popup->titleText = frame.title;
    popup->contextText = frame.message;
    // Kept as a game object so that Init can hide the whole button.
    popup->closeButton = frame.buttons[0]->gameObject();
    popup->startPos = {0, BelowScreenY(), 0};
    for (engine::Button* b : frame.buttons) popup->buttons.emplace_back(b);
    frame.buttons[0]->onClick.AddListener(popup, [popup] { popup->Close(); });
    frame.buttons[1]->onClick.AddListener(popup, [popup] { popup->OnOpenStore(); });
}

}  // namespace

void ForceUpdatePopup::RegisterTemplate() {
    if (!engine::World::HasTemplate(Template))
        engine::World::RegisterTemplate(Template, BuildForceUpdatePopup);
}

void ForceUpdatePopup::PlayPopupInAnimation() {
    // Hiding "Close" would not be enough if the back button could still dismiss a forced popup.
    // The block also applies to an optional one, and is skipped when no handler exists.
    if (auto* back = BackButtonHandler::Instance())
        back->bBlockButton = true;
    SimplePopup::PlayPopupInAnimation();
}

VexaFramework::Popup::PopupSequence ForceUpdatePopup::PlayPopupOutAnimation() {
    if (auto* back = BackButtonHandler::Instance())
        back->bBlockButton = false;
    return SimplePopup::PlayPopupOutAnimation();
}

void ForceUpdatePopup::Init(bool isForcePopup, const std::string& title, const std::string& context,
                            const std::string& link) {
    if (engine::GameObject* close = closeButton.Get())
        close->SetActive(!isForcePopup);
    // A key without a text is shown as it is, so the caller may pass either a key or a finished
    // sentence.
    auto localised = [](const std::string& key) {
        std::string text = LocalizationText::GetText(key);
        return text.empty() ? key : text;
    };
    if (engine::Text* t = titleText.Get())
        t->set_text(localised(title));
    if (engine::Text* t = contextText.Get())
        t->set_text(localised(context));
    storeURL = link;
}

bool ForceUpdatePopup::IsOpenableLink(const std::string& link) {
    if (link.rfind("https://", 0) != 0 || link.size() <= 8)
        return false;
    for (unsigned char c : link)
        if (c <= ' ' || c == 0x7f || c == '"' || c == '\'' || c == '`' || c == '\\')
            return false;
    return true;
}

void ForceUpdatePopup::OnOpenStore() {
    // Neither path closes the popup, so a forced one is still there when the player returns from
    // the store.
    if (!IsOpenableLink(storeURL)) {
        VexaFramework::SharedLog::Error("the update link is not an https address; it is not opened");
        return;
    }
    gameObject()->world()->GetService<platform::UrlOpener>()->OpenURL(storeURL);
}
