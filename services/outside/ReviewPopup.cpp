/*
 * Asks for a store rating and records how far the player went: Start reports the showing,
 * OnRateButton reports the press, opens the listing and sets the player's mark. "Not now" only
 * closes, so the prompt may come again.
 */
#include "services/outside/ReviewPopup.h"

#include "data/DataManager.h"
#include "engine/core/World.h"
#include "framework/popups/PopupLayout.h"
#include "framework/services/Settings.h"
#include "platform/UrlOpener.h"
#include "services/AppEventManager.h"

void ReviewPopup::RegisterTemplate() {
    if (engine::World::HasTemplate(NAME))
        return;
    engine::World::RegisterTemplate(NAME, [](engine::GameObject& root) {
        using namespace VexaFramework::Popup;
        PopupFrame frame = BuildPopupFrame(
            root, {.title = "Enjoying Nestwell?",
                   .message = "Your room looks wonderful! Would you rate the game in the store?",
                   .buttons = {"Rate", "Not now"}});
        auto* popup = root.AddComponent<ReviewPopup>();
        for (engine::Button* b : frame.buttons) popup->buttons.emplace_back(b);
        frame.buttons[0]->onClick.AddListener(popup, [popup] { popup->OnRateButton(); });
        frame.buttons[1]->onClick.AddListener(popup, [popup] { popup->Close(); });
    });
}

void ReviewPopup::Start() {
    AppEventManager::AppEvent_REVIEW_POPUP(1);
}

void ReviewPopup::OnRateButton() {
    AppEventManager::AppEvent_REVIEW_POPUP(2);
    // The built-in listing is used only when the setting has no value.
    const std::string listing = VexaFramework::Settings::GetText(ListingSetting).value_or(DefaultListing);
    gameObject()->world()->GetService<platform::UrlOpener>()->OpenURL(listing);
    // The mark is set whatever became of the opening, since the result of OpenURL is not read.
    DataManager::StatisticInfo().SetClickedReviewButton(true);
    Close();
}
