#pragma once
// The layout the season's start and end popups share, and how they fill it: a frame with the
// title bar in the popup's colour, the season's picture, a description, a countdown and one
// button. `P` is the popup (its fields `context`, `startPos`, `titleText`, `dtSeasonPassImage`,
// `descText`, `timeText`, `buttonText`, `buttons`).
#include <cstdint>
#include <string>

#include "data/bundles/DownloadTexture_SeasonPass.h"
#include "economy/seasonpass/SeasonPassInfo.h"
#include "economy/seasonpass/SeasonPassPopupParts.h"
#include "framework/popups/CommonPopups.h"
#include "framework/popups/PopupLayout.h"

namespace SeasonAnnouncement {

// Builds the layout on `root` with the popup `P` on it; answers the popup and its one button
// (named `buttonName`), whose press the caller connects.
template <class P>
std::pair<P*, engine::Button*> Build(engine::GameObject& root, engine::Color color, const char* buttonName) {
    using namespace VexaFramework::Popup;
    PopupFrame frame = BuildPopupFrame(
        root, {.title = "", .message = "", .buttons = {}, .panelSize = {1100, 700}, .titleBarColor = color});
    auto* popup = root.AddComponent<P>();
    popup->context = SeasonPassContext::OfThisRun();
    popup->startPos = {0, BelowScreenY(), 0};
    engine::GameObject& panel = *frame.panel;
    popup->titleText = frame.title;
    engine::Image* image =
        BuildImage(panel, "SeasonImage", "Img_SeasonPass", {0, 90}, {900, 260}, {1, 1, 1, 1});
    popup->dtSeasonPassImage = image->gameObject()->AddComponent<DownloadTexture_SeasonPass>();
    popup->descText = BuildText(panel, "Desc", "", {0, -100}, {960, 90}, 34, {0.2f, 0.16f, 0.14f, 1});
    popup->timeText = BuildText(panel, "Time", "", {0, -170}, {600, 60}, 40, color);
    engine::Button* button = BuildLabelButton(panel, buttonName, "", {0, -270}, {420, 110},
                                              {0.38f, 0.75f, 0.36f, 1}, "ui_box_label");
    if (engine::Transform* label = button->gameObject()->transform().Find("Label"))
        popup->buttonText = label->gameObject()->GetComponent<engine::Text>();
    popup->buttons.emplace_back(button);
    return {popup, button};
}

// The season's texts of the keys given, its picture, and the countdown of `seconds` (a member
// of SeasonPassInfo: the time left, or the time to the next season). False, with only the
// texts set, while no season is held.
template <class P>
bool Fill(P& popup, const char* titleKey, const char* descKey, const char* buttonKey,
          int32_t (SeasonPassInfo::*seconds)() const) {
    SeasonPassInfo* season = popup.context.Season();
    const int32_t id = season ? season->GetMySeasonId() : 0;
    if (engine::Text* t = popup.titleText.Get())
        t->set_text(SeasonPassPopupParts::SeasonText(titleKey, id));
    if (engine::Text* t = popup.descText.Get())
        t->set_text(SeasonPassPopupParts::SeasonText(descKey, id));
    if (engine::Text* t = popup.buttonText.Get())
        t->set_text(SeasonPassPopupParts::SeasonText(buttonKey, id));
    if (!season)
        return false;
    if (DownloadTexture_SeasonPass* image = popup.dtSeasonPassImage.Get()) {
        image->Init(id);
        image->SetImage(DownloadTexture_SeasonPass::GetSeasonPassImageURI(id));
    }
    popup.StartCoroutine(SeasonPassPopupParts::CountDown(popup.timeText, [context = popup.context, seconds] {
        SeasonPassInfo* s = context.Season();
        return s ? (s->*seconds)() : 0;
    }));
    return true;
}

}  // namespace SeasonAnnouncement
