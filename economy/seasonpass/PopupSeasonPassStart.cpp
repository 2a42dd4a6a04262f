/*
 * Fills the shared announcement layout for a running season and decides on closing what comes
 * next. The button only records the choice and closes; OnPopupClosed then opens the tutorial
 * pointer or the track.
 */
#include "economy/seasonpass/PopupSeasonPassStart.h"

#include "economy/seasonpass/SeasonAnnouncement.h"
#include "economy/seasonpass/SeasonPassInfo.h"
#include "economy/seasonpass/SeasonPassPopupParts.h"
#include "economy/seasonpass/SeasonPassSystem.h"
#include "engine/core/World.h"
#include "framework/popups/PopupLibrary.h"

using namespace VexaFramework::Popup;

namespace {

void BuildStart(engine::GameObject& root) {
    auto [popup, button] =
        SeasonAnnouncement::Build<PopupSeasonPassStart>(root, {0.55f, 0.35f, 0.9f, 1}, "ContinueButton");
    button->onClick.AddListener(popup, [popup] { popup->ContunueButton(); });
}

}  // namespace

void PopupSeasonPassStart::RegisterTemplate() {
    if (!engine::World::HasTemplate(NAME))
        engine::World::RegisterTemplate(NAME, BuildStart);
}

void PopupSeasonPassStart::Start() {
    if (!SeasonAnnouncement::Fill(*this, "Season_Title_Text_", "Season_Popup_Info_Description",
                                  "Season_Popup_Button_Entrance",
                                  &SeasonPassInfo::GetSeasonPassRemainSeconds))
        return;
    // Reached only when Fill found a season; without one the start level is left alone.
    if (context.System())
        context.System()->SetSeasonStartLevel();
}

void PopupSeasonPassStart::ContunueButton() {
    // Set before Close, because OnPopupClosed reads it to tell Continue from any other way of
    // closing.
    isClickContinue = true;
    Close();
}

void PopupSeasonPassStart::OnPopupClosed() {
    DefaultPopup::OnPopupClosed();
    SeasonPassSystem* system = context.System();
    if (!system)
        return;
    // The tutorial goes before the track and does not depend on Continue having been pressed; this
    // branch returns, so the two never open together.
    if (system->GetShowTuto() == 0 && system->IsNeedToShowTutorial()) {
        if (system->lobbyLinks.showSeasonPassTuto)
            system->lobbyLinks.showSeasonPassTuto();
        return;
    }
    if (isClickContinue) {
        // Cleared before the track is asked for, so one press opens it once.
        isClickContinue = false;
        SeasonPassPopupParts::ShowAfterActive(&PopupLibrary::PopUpSeasonPass);
    }
}
