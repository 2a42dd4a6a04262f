/*
 * Builds the error and exit popups in code and registers them as world templates by name. Each
 * builder makes the frame, adds the popup component, places its start below the screen and
 * connects the buttons.
 */
#include "framework/CommonPopups.h"

#include "engine/Screen.h"
#include "engine/World.h"
#include "framework/ErrorPopup.h"
#include "framework/ExitPopup.h"
#include "framework/PopupLayout.h"

namespace VexaFramework::Popup {

float BelowScreenY() {
    float h = static_cast<float>(engine::Screen::height());
    // A height of 720 gives -1080; when the height is not yet known, 1080 stands in and gives
    // -1620.
    return -1.5f * (h > 0 ? h : 1080.f);
}

namespace {

void BuildErrorPopup(engine::GameObject& root) {
    PopupFrame frame = BuildPopupFrame(root, {.title = "Error", .message = "", .buttons = {"OK"}});
    auto* popup = root.AddComponent<ErrorPopup>();
    popup->errorMessage = frame.message;
    popup->startPos = {0, BelowScreenY(), 0};
    for (engine::Button* b : frame.buttons) popup->buttons.emplace_back(b);
    // The popup is passed as owner, so the listener that captures it is dropped once it is
    // destroyed.
    frame.buttons[0]->onClick.AddListener(popup, [popup] { popup->Close(); });
}

void BuildExitPopup(engine::GameObject& root) {
    PopupFrame frame = BuildPopupFrame(
        root, {.title = "Quit", .message = "Do you want to quit the game?", .buttons = {"No", "Yes"}});
    auto* popup = root.AddComponent<ExitPopup>();
    popup->startPos = {0, BelowScreenY(), 0};
    for (engine::Button* b : frame.buttons) popup->buttons.emplace_back(b);
    // Indices follow the label order above: 0 is No, 1 is Yes.
    frame.buttons[0]->onClick.AddListener(popup, [popup] { popup->Close(); });
    frame.buttons[1]->onClick.AddListener(popup, [popup] { popup->OnApplicationQuit(); });
}

}  // namespace

void RegisterCommonPopupTemplates() {
    // A template already registered under the name is kept.
    if (!engine::World::HasTemplate("ErrorPopup"))
        engine::World::RegisterTemplate("ErrorPopup", BuildErrorPopup);
    if (!engine::World::HasTemplate("ExitPopup"))
        engine::World::RegisterTemplate("ExitPopup", BuildExitPopup);
}

}  // namespace VexaFramework::Popup
