/*
 * Offers the move to a new episode and reports the choice through a flag, without acting on it
 * itself. The builder ties the first button to the method that sets the flag and the second to a
 * plain close. Enabling the popup resets the flag, so an earlier yes cannot carry over.
 */
#include "meta/popups/PopUpNewEpisodeAlert.h"

#include "data/bundles/LocalizationText.h"
#include "engine/core/World.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupLibrary.h"

using namespace VexaFramework::Popup;

namespace {

void BuildPopUpNewEpisodeAlert(engine::GameObject& root) {
    PopupFrame frame =
        BuildPopupFrame(root, {.title = LocalizationText::GetText("UI_Alert_NewEpisode_Title"),
                               .message = LocalizationText::GetText("UI_Alert_NewEpisode_Message"),
                               .buttons = {LocalizationText::GetText("UI_Alert_NewEpisode_Go"),
                                           LocalizationText::GetText("UI_Common_Close")}});
    auto* popup = root.AddComponent<PopUpNewEpisodeAlert>();
    for (engine::Button* b : frame.buttons) popup->buttons.emplace_back(b);
    // Button 0 is the go button because its label comes first in the list above; reordering the
    // labels means reordering these listeners.
    frame.buttons[0]->onClick.AddListener(popup, [popup] { popup->GoNewEpisode(); });
    frame.buttons[1]->onClick.AddListener(popup, [popup] { popup->Close(); });
}

}  // namespace

void PopUpNewEpisodeAlert::RegisterTemplate() {
    if (!engine::World::HasTemplate(NAME))
        engine::World::RegisterTemplate(NAME, BuildPopUpNewEpisodeAlert);
}

// A null result means there was no popup library; `onClosed` is then dropped uncalled.
PopUpNewEpisodeAlert* PopUpNewEpisodeAlert::Show(std::function<void(PopUpNewEpisodeAlert&)> onClosed) {
    RegisterTemplate();
    PopupLibrary* library = PopupLibrary::Instance();
    return library ? ShowAlert<PopUpNewEpisodeAlert>(library->PopUpNewEpisodeAlert, std::move(onClosed))
                   : nullptr;
}

void PopUpNewEpisodeAlert::OnEnable() {
    IsGo = false;
}

void PopUpNewEpisodeAlert::GoNewEpisode() {
    // The flag has to change before Close, since closing is what leads to the callback that reads
    // it.
    IsGo = true;
    Close();
}
