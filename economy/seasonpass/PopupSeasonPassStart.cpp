#include "economy/seasonpass/PopupSeasonPassStart.h"

#include "data/bundles/DownloadTexture_SeasonPass.h"
#include "economy/seasonpass/SeasonPassInfo.h"
#include "economy/seasonpass/SeasonPassPopupParts.h"
#include "economy/seasonpass/SeasonPassSystem.h"
#include "engine/core/World.h"
#include "framework/popups/CommonPopups.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupLibrary.h"

using namespace VexaFramework::Popup;

namespace {

void BuildStart(engine::GameObject& root) {
    PopupFrame frame = BuildPopupFrame(root, {.title = "",
                                              .message = "",
                                              .buttons = {},
                                              .panelSize = {1100, 700},
                                              .titleBarColor = {0.55f, 0.35f, 0.9f, 1}});
    auto* popup = root.AddComponent<PopupSeasonPassStart>();
    popup->context = SeasonPassContext::OfThisRun();
    popup->startPos = {0, BelowScreenY(), 0};
    engine::GameObject& panel = *frame.panel;
    popup->titleText = frame.title;
    engine::Image* image =
        BuildImage(panel, "SeasonImage", "Img_SeasonPass", {0, 90}, {900, 260}, {1, 1, 1, 1});
    popup->dtSeasonPassImage = image->gameObject()->AddComponent<DownloadTexture_SeasonPass>();
    popup->descText = BuildText(panel, "Desc", "", {0, -100}, {960, 90}, 34, {0.2f, 0.16f, 0.14f, 1});
    popup->timeText = BuildText(panel, "Time", "", {0, -170}, {600, 60}, 40, {0.55f, 0.35f, 0.9f, 1});
    engine::Button* go = BuildLabelButton(panel, "ContinueButton", "", {0, -270}, {420, 110},
                                          {0.38f, 0.75f, 0.36f, 1}, "ui_box_label");
    if (engine::Transform* label = go->gameObject()->transform().Find("Label"))
        popup->buttonText = label->gameObject()->GetComponent<engine::Text>();
    popup->buttons.emplace_back(go);
    go->onClick.AddListener(popup, [popup] { popup->ContunueButton(); });
}

}  // namespace

void PopupSeasonPassStart::RegisterTemplate() {
    if (!engine::World::HasTemplate(NAME))
        engine::World::RegisterTemplate(NAME, BuildStart);
}

void PopupSeasonPassStart::Start() {
    SeasonPassInfo* season = context.Season();
    const int32_t id = season ? season->GetMySeasonId() : 0;
    if (engine::Text* t = titleText.Get())
        t->set_text(SeasonPassPopupParts::SeasonText("Season_Title_Text_", id));
    if (engine::Text* t = descText.Get())
        t->set_text(SeasonPassPopupParts::SeasonText("Season_Popup_Info_Description", id));
    if (engine::Text* t = buttonText.Get())
        t->set_text(SeasonPassPopupParts::SeasonText("Season_Popup_Button_Entrance", id));
    if (!season)
        return;
    if (DownloadTexture_SeasonPass* image = dtSeasonPassImage.Get()) {
        image->Init(id);
        image->SetImage(DownloadTexture_SeasonPass::GetSeasonPassImageURI(id));
    }
    StartCoroutine(SeasonPassPopupParts::CountDown(timeText, [season = context] {
        SeasonPassInfo* s = season.Season();
        return s ? s->GetSeasonPassRemainSeconds() : 0;
    }));
    if (context.System())
        context.System()->SetSeasonStartLevel();
}

void PopupSeasonPassStart::ContunueButton() {
    isClickContinue = true;
    Close();
}

void PopupSeasonPassStart::OnPopupClosed() {
    DefaultPopup::OnPopupClosed();
    SeasonPassSystem* system = context.System();
    if (!system)
        return;
    if (system->GetShowTuto() == 0 && system->IsNeedToShowTutorial()) {
        if (system->lobbyLinks.showSeasonPassTuto)
            system->lobbyLinks.showSeasonPassTuto();
        return;
    }
    if (isClickContinue) {
        isClickContinue = false;
        SeasonPassPopupParts::ShowAfterActive(&PopupLibrary::PopUpSeasonPass);
    }
}
