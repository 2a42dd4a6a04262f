/*
 * Supplies the end popup's colour, text keys and countdown source to the shared announcement
 * layout, and connects its one button to Close.
 */
#include "economy/seasonpass/PopupSeasonPassEnd.h"

#include "economy/seasonpass/SeasonAnnouncement.h"
#include "economy/seasonpass/SeasonPassInfo.h"
#include "economy/seasonpass/SeasonPassPopupParts.h"
#include "engine/core/World.h"

using namespace VexaFramework::Popup;

namespace {

void BuildEnd(engine::GameObject& root) {
    auto [popup, button] =
        SeasonAnnouncement::Build<PopupSeasonPassEnd>(root, {0.45f, 0.3f, 0.6f, 1}, "OkButton");
    button->onClick.AddListener(popup, [popup] { popup->Close(); });
}

}  // namespace

void PopupSeasonPassEnd::RegisterTemplate() {
    if (!engine::World::HasTemplate(NAME))
        engine::World::RegisterTemplate(NAME, BuildEnd);
}

// The countdown runs to the next season's start, not to this season's end. The result of Fill is
// not needed, as nothing follows that depends on a season.
void PopupSeasonPassEnd::Start() {
    SeasonAnnouncement::Fill(*this, "Season_Popup_Title_SeasonEnd", "Season_Popup_Text_SeasonEnd_TimeRemain",
                             "Season_Popup_Button_SeasonEnd", &SeasonPassInfo::GetSeasonPassNextSeconds);
}
