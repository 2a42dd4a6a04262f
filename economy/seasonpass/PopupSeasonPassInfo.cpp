/*
 * Lays out the how-to popup as a fixed column of localized lines above one closing button. The
 * texts are looked up while the popup is being built, so it needs neither a Start nor a season
 * context.
 */
#include "economy/seasonpass/PopupSeasonPassInfo.h"

#include <string>

#include "data/bundles/LocalizationText.h"
#include "engine/core/World.h"
#include "framework/popups/CommonPopups.h"
#include "framework/popups/PopupLayout.h"

using namespace VexaFramework::Popup;

namespace {

void BuildInfo(engine::GameObject& root) {
    PopupFrame frame = BuildPopupFrame(root, {.title = LocalizationText::GetText("Season_Howto_Title"),
                                              .message = "",
                                              .buttons = {},
                                              .panelSize = {1200, 760},
                                              .titleBarColor = {0.55f, 0.35f, 0.9f, 1}});
    auto* popup = root.AddComponent<PopupSeasonPassInfo>();
    popup->startPos = {0, BelowScreenY(), 0};
    engine::GameObject& panel = *frame.panel;
    const char* lines[] = {"Season_Howto_Text_Clear",         "Season_Howto_Text_FirstAttempt",
                           "Season_Howto_Text_SecondAttampt", "Season_Howto_Dscript3",
                           "Season_Howto_Dscript4",           "Season_Howto_Dscript5_vip"};
    // The lines step down by 75 from 200, which puts the six at 200, 125, 50, -25, -100 and -175.
    // A seventh would sit at -250, only 40 above the position of the 110 high button, so adding a
    // line means changing the step or the panel.
    float y = 200;
    for (const char* key : lines) {
        // The localization key doubles as the name of the text object.
        BuildText(panel, key, LocalizationText::GetText(key), {0, y}, {1080, 70}, 32,
                  {0.2f, 0.16f, 0.14f, 1});
        y -= 75;
    }
    engine::Button* ok =
        BuildLabelButton(panel, "ContinueButton", LocalizationText::GetText("Season_Button_Continue"),
                         {0, -290}, {420, 110}, {0.38f, 0.75f, 0.36f, 1}, "ui_box_label");
    popup->buttons.emplace_back(ok);
    ok->onClick.AddListener(popup, [popup] { popup->Close(); });
}

}  // namespace

void PopupSeasonPassInfo::RegisterTemplate() {
    if (!engine::World::HasTemplate(NAME))
        engine::World::RegisterTemplate(NAME, BuildInfo);
}
