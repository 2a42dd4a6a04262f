/*
 * Asks a question with two buttons and keeps the answer in a flag that the opener's closing
 * callback reads. Show registers the template when needed and the builder wires the buttons. The
 * flag is cleared on enabling and set only by the first button.
 */
#include "meta/popups/PopUpMaxLevelAlert.h"

#include "data/bundles/LocalizationText.h"
#include "engine/core/World.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupLibrary.h"

using namespace VexaFramework::Popup;

namespace {

void BuildPopUpMaxLevelAlert(engine::GameObject& root) {
    PopupFrame frame = BuildPopupFrame(root, {.title = LocalizationText::GetText("UI_Alert_MaxLevel_Title"),
                                              .message = LocalizationText::GetText("UI_Lobby_MaxLevel"),
                                              .buttons = {LocalizationText::GetText("UI_Alert_MaxLevel_Play"),
                                                          LocalizationText::GetText("UI_Common_Close")}});
    auto* popup = root.AddComponent<PopUpMaxLevelAlert>();
    for (engine::Button* b : frame.buttons) popup->buttons.emplace_back(b);
    // The indexes follow the order of the labels given to BuildPopupFrame: 0 plays, 1 closes.
    frame.buttons[0]->onClick.AddListener(popup, [popup] { popup->Play(); });
    frame.buttons[1]->onClick.AddListener(popup, [popup] { popup->Close(); });
}

}  // namespace

void PopUpMaxLevelAlert::RegisterTemplate() {
    if (!engine::World::HasTemplate(NAME))
        engine::World::RegisterTemplate(NAME, BuildPopUpMaxLevelAlert);
}

// Without a popup library nothing opens and `onClosed` is never called, so the opener must not
// wait for it after a null result.
PopUpMaxLevelAlert* PopUpMaxLevelAlert::Show(std::function<void(PopUpMaxLevelAlert&)> onClosed) {
    RegisterTemplate();
    PopupLibrary* library = PopupLibrary::Instance();
    return library ? ShowAlert<PopUpMaxLevelAlert>(library->PopUpMaxLevelAlert, std::move(onClosed))
                   : nullptr;
}

void PopUpMaxLevelAlert::OnEnable() {
    IsPlay = false;
}

void PopUpMaxLevelAlert::Play() {
    // Set before Close, so that the flag already holds when the closing callback reads it.
    IsPlay = true;
    Close();
}
