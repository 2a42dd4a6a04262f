/*
 * Builds the retry popup and registers it as a template. The buttons only record the choice and
 * close the popup; the closed action then runs the matching callback.
 */
#include "data/scenes/EpisodeRetryPopup.h"

#include "engine/core/World.h"
#include "framework/popups/CommonPopups.h"
#include "framework/popups/PopupLayout.h"

namespace {

void BuildEpisodeRetryPopup(engine::GameObject& root) {
    using namespace VexaFramework::Popup;
    PopupFrame frame = BuildPopupFrame(
        root,
        {.title = "Download", .message = "The room could not be downloaded.", .buttons = {"Later", "Retry"}});
    auto* popup = root.AddComponent<EpisodeRetryPopup>();
    popup->startPos = {0, BelowScreenY(), 0};
    for (engine::Button* b : frame.buttons) popup->buttons.emplace_back(b);
    popup->SetPopupClosedAction([popup] {
        // The choice starts as false, so a close without a button press counts as "Later". An
        // unset callback is skipped.
        auto& next = popup->retryChosen ? popup->onRetry : popup->onLater;
        if (next)
            next();
    });
    frame.buttons[0]->onClick.AddListener(popup, [popup] {
        // Set before Close, because the closed action reads it.
        popup->retryChosen = false;
        popup->Close();
    });
    frame.buttons[1]->onClick.AddListener(popup, [popup] {
        popup->retryChosen = true;
        popup->Close();
    });
}

}  // namespace

void EpisodeRetryPopup::RegisterTemplate() {
    if (!engine::World::HasTemplate(Template))
        engine::World::RegisterTemplate(Template, BuildEpisodeRetryPopup);
}
