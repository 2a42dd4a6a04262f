/*
 * Builds the framework's own popups from code and registers the builders as world templates. Each
 * builder lays out a frame, adds the popup component to the same root, hands it the buttons and
 * its start position, and wires the clicks. The listeners are added with the popup as their owner
 * and capture it as a raw pointer.
 */
#include "framework/popups/CommonPopups.h"

#include <string>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "framework/popups/ErrorPopup.h"
#include "framework/popups/ExitPopup.h"
#include "framework/popups/PopUpConnectionLost.h"
#include "framework/popups/PopupLayout.h"
#include "framework/ui/UILocalization.h"

namespace VexaFramework::Popup {

float BelowScreenY() {
    float h = static_cast<float>(engine::Screen::height());
    // One and a half screen heights down: a height of 1080 gives -1620. A height of zero, when no
    // screen size is known, falls back to 1080 so the popup still starts out of view.
    return -1.5f * (h > 0 ? h : 1080.f);
}

namespace {

void BuildErrorPopup(engine::GameObject& root) {
    PopupFrame frame = BuildPopupFrame(root, {.title = "Error", .message = "", .buttons = {"OK"}});
    auto* popup = root.AddComponent<ErrorPopup>();
    // Keeps the message label reachable, so that SetErrorMessage can replace the empty text later.
    popup->errorMessage = frame.message;
    popup->startPos = {0, BelowScreenY(), 0};
    for (engine::Button* b : frame.buttons) popup->buttons.emplace_back(b);
    frame.buttons[0]->onClick.AddListener(popup, [popup] { popup->Close(); });
}

void BuildExitPopup(engine::GameObject& root) {
    PopupFrame frame = BuildPopupFrame(
        root, {.title = "Quit", .message = "Do you want to quit the game?", .buttons = {"No", "Yes"}});
    auto* popup = root.AddComponent<ExitPopup>();
    popup->startPos = {0, BelowScreenY(), 0};
    for (engine::Button* b : frame.buttons) popup->buttons.emplace_back(b);
    // Indexes follow the order of the labels given to the frame: 0 is "No", 1 is "Yes". Reordering
    // the labels means reordering these listeners too.
    frame.buttons[0]->onClick.AddListener(popup, [popup] { popup->Close(); });
    frame.buttons[1]->onClick.AddListener(popup, [popup] { popup->OnApplicationQuit(); });
}

// The text of `key` in the player's language, or `fallback` before the tables are loaded.
std::string TextOr(const std::string& key, const std::string& fallback) {
    // An empty translation is what selects the fallback, so a key translated to empty text shows
    // the fallback as well.
    std::string text = UILocalization::Translate(key);
    return text.empty() ? fallback : text;
}

// A notice with one OK button that closes it.
template <typename Popup>
void BuildNoticePopup(engine::GameObject& root, const std::string& titleKey, const std::string& title,
                      const std::string& messageKey, const std::string& message) {
    // The texts are looked up once, while the popup is being built, and stored as plain strings.
    PopupFrame frame = BuildPopupFrame(root, {.title = TextOr(titleKey, title),
                                              .message = TextOr(messageKey, message),
                                              .buttons = {TextOr("UI_Common_OK", "OK")}});
    auto* popup = root.AddComponent<Popup>();
    popup->startPos = {0, BelowScreenY(), 0};
    for (engine::Button* b : frame.buttons) popup->buttons.emplace_back(b);
    frame.buttons[0]->onClick.AddListener(popup, [popup] { popup->Close(); });
}

void BuildConnectionLostPopup(engine::GameObject& root) {
    BuildNoticePopup<PopUpConnectionLost>(root, "UI_Popup_ConnectionLost_Title", "No Connection",
                                          "UI_Popup_ConnectionLost_Message",
                                          "Please check your internet connection and try again.");
}

}  // namespace

void RegisterCommonPopupTemplates() {
    // Checked name by name, so a game may replace one template and keep the others; it also makes
    // repeated calls harmless.
    if (!engine::World::HasTemplate("ErrorPopup"))
        engine::World::RegisterTemplate("ErrorPopup", BuildErrorPopup);
    if (!engine::World::HasTemplate("ExitPopup"))
        engine::World::RegisterTemplate("ExitPopup", BuildExitPopup);
    if (!engine::World::HasTemplate("PopUpConnectionLost"))
        engine::World::RegisterTemplate("PopUpConnectionLost", BuildConnectionLostPopup);
}

}  // namespace VexaFramework::Popup
