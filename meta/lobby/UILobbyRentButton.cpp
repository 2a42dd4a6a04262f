/*
 * Builds the lobby's rent button with its caption and alert mark, and ties it to the rental
 * manager. Build assembles the parts and returns the component; Start then subscribes to the
 * manager's flag, which switches the mark through ControlAlert. A click that passes OnClick's
 * frame check moves the tutorial on and opens the rent popup. Start and OnClick both read the
 * lobby reference, which Build leaves unset, so the caller must hand it in before Start runs.
 */
#include "meta/lobby/UILobbyRentButton.h"

#include "data/bundles/LocalizationText.h"
#include "engine/core/Time.h"
#include "framework/popups/PopupLayout.h"
#include "meta/rent/PopUpRent.h"
#include "meta/rent/RentalTimeManager.h"
#include "meta/tutorial/TutorialManager.h"

using namespace VexaFramework::Popup;

UILobbyRentButton* UILobbyRentButton::Build(engine::GameObject& parent, engine::Vector2 position) {
    engine::Button* button =
        BuildLabelButton(parent, "RentButton", "", position, {130, 130}, {1, 0.8f, 0.2f, 1}, "ui_box_round");
    // The name on a dark pill, so that it reads over any room.
    BuildImage(*button->gameObject(), "LabelBack", "ui_topbar_pill", {0, -80}, {170, 44},
               {0.16f, 0.2f, 0.32f, 0.85f})
        ->raycastTarget = false;
    BuildText(*button->gameObject(), "Label", LocalizationText::GetText("UI_Lobby_Rent"), {0, -80}, {200, 40},
              30, {1, 1, 1, 1})
        ->raycastTarget = false;
    engine::Image* alert = BuildImage(*button->gameObject(), "IconAlert", "ui_badge_alert", {50, 50},
                                      {44, 44}, {0.95f, 0.25f, 0.25f, 1});
    alert->raycastTarget = false;
    alert->gameObject()->SetActive(false);
    auto* rent = button->gameObject()->AddComponent<UILobbyRentButton>();
    rent->btnMain = button;
    rent->iconAlert = alert->gameObject();
    button->onClick.AddListener(rent, [rent] { rent->OnClick(); });
    return rent;
}

void UILobbyRentButton::Start() {
    if (RentalTimeManager* rent = lobby->rent.Get()) {
        engine::WeakRef<UILobbyRentButton> self(this);
        // The current value first, then every change.
        rent->canGetRentFee.AsObservable()
            .Subscribe([self](bool due) {
                if (UILobbyRentButton* button = self.Get())
                    button->ControlAlert(due);
            })
            .AddTo(this);
    }
}

void UILobbyRentButton::OnClick() {
    const int64_t frame = engine::Time::frameCount();
    // With ClickFrames at 5, a click taken at frame 100 blocks the frames up to 104, and 105
    // passes. A blocked click returns before the mark moves, so repeated tapping does not extend
    // the wait.
    if (frame - _lastClickFrame < ClickFrames)
        return;
    _lastClickFrame = frame;
    lobby->MoveFirstSlotTutorialNextStep();
    PopUpRent::Show(lobby.share());
}

void UILobbyRentButton::ControlAlert(bool show) {
    if (engine::GameObject* alert = iconAlert.Get())
        alert->SetActive(show);
}
