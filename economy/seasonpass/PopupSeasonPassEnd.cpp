#include "economy/seasonpass/PopupSeasonPassEnd.h"

#include "data/bundles/DownloadTexture_SeasonPass.h"
#include "economy/seasonpass/SeasonPassInfo.h"
#include "economy/seasonpass/SeasonPassPopupParts.h"
#include "engine/core/World.h"
#include "framework/popups/CommonPopups.h"
#include "framework/popups/PopupLayout.h"

using namespace VexaFramework::Popup;

namespace {

void BuildEnd(engine::GameObject& root) {
    PopupFrame frame = BuildPopupFrame(root, {.title = "",
                                              .message = "",
                                              .buttons = {},
                                              .panelSize = {1100, 700},
                                              .titleBarColor = {0.45f, 0.3f, 0.6f, 1}});
    auto* popup = root.AddComponent<PopupSeasonPassEnd>();
    popup->context = SeasonPassContext::OfThisRun();
    popup->startPos = {0, BelowScreenY(), 0};
    engine::GameObject& panel = *frame.panel;
    popup->titleText = frame.title;
    engine::Image* image =
        BuildImage(panel, "SeasonImage", "Img_SeasonPass", {0, 90}, {900, 260}, {1, 1, 1, 1});
    popup->dtSeasonPassImage = image->gameObject()->AddComponent<DownloadTexture_SeasonPass>();
    popup->descText = BuildText(panel, "Desc", "", {0, -100}, {960, 90}, 34, {0.2f, 0.16f, 0.14f, 1});
    popup->timeText = BuildText(panel, "Time", "", {0, -170}, {600, 60}, 40, {0.45f, 0.3f, 0.6f, 1});
    engine::Button* ok = BuildLabelButton(panel, "OkButton", "", {0, -270}, {420, 110},
                                          {0.38f, 0.75f, 0.36f, 1}, "ui_box_label");
    if (engine::Transform* label = ok->gameObject()->transform().Find("Label"))
        popup->buttonText = label->gameObject()->GetComponent<engine::Text>();
    popup->buttons.emplace_back(ok);
    ok->onClick.AddListener(popup, [popup] { popup->Close(); });
}

}  // namespace

void PopupSeasonPassEnd::RegisterTemplate() {
    if (!engine::World::HasTemplate(NAME))
        engine::World::RegisterTemplate(NAME, BuildEnd);
}

void PopupSeasonPassEnd::Start() {
    SeasonPassInfo* season = context.Season();
    const int32_t id = season ? season->GetMySeasonId() : 0;
    if (engine::Text* t = titleText.Get())
        t->set_text(SeasonPassPopupParts::SeasonText("Season_Popup_Title_SeasonEnd", id));
    if (engine::Text* t = descText.Get())
        t->set_text(SeasonPassPopupParts::SeasonText("Season_Popup_Text_SeasonEnd_TimeRemain", id));
    if (engine::Text* t = buttonText.Get())
        t->set_text(SeasonPassPopupParts::SeasonText("Season_Popup_Button_SeasonEnd", id));
    if (!season)
        return;
    if (DownloadTexture_SeasonPass* image = dtSeasonPassImage.Get()) {
        image->Init(id);
        image->SetImage(DownloadTexture_SeasonPass::GetSeasonPassImageURI(id));
    }
    StartCoroutine(SeasonPassPopupParts::CountDown(timeText, [season = context] {
        SeasonPassInfo* s = season.Season();
        return s ? s->GetSeasonPassNextSeconds() : 0;
    }));
}
