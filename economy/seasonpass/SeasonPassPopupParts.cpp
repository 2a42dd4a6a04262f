/*
 * Holds what the season pass popups share: finding the current services, turning reward ids and
 * amounts into pictures and labels, running a countdown, building a gauge and opening a popup by
 * its library entry. Absent services or unknown ids give null or an empty string, which callers
 * have to expect.
 */
#include "economy/seasonpass/SeasonPassPopupParts.h"

#include "data/bundles/LocalizationText.h"
#include "economy/live/ContentsData.h"
#include "economy/seasonpass/SeasonPassContext.h"
#include "economy/seasonpass/SeasonPassSystem.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/util/GlobalFunctions.h"

using VexaFramework::Popup::PopupBase;
using VexaFramework::Popup::PopupLibrary;
using VexaFramework::Popup::PopupManager;

SeasonPassContext SeasonPassContext::OfThisRun() {
    return {SeasonPassSystem::Instance(), ContentsData::Instance()};
}

// Asks the holder on each call, so callers see the season that is current now and not one that has
// since been replaced.
SeasonPassInfo* SeasonPassContext::Season() const {
    ContentsData* holder = live.Get();
    return holder ? holder->SeasonPassInfo() : nullptr;
}

namespace SeasonPassPopupParts {

// Several ids share a picture, such as 6 and 9. An unknown id gives an empty name, and so does
// 1005 unless the caller asks for the frame.
std::string RewardImageName(int32_t rewardId, bool withFrame) {
    switch (rewardId) {
        case 2:
            return "SP_R_item_hammer1";
        case 3:
            return "SP_R_item_drill";
        case 4:
            return "SP_R_item_cleaner";
        case 5:
            return "SP_R_item_TNT";
        case 6:
        case 9:
            return "SP_R_Rocket";
        case 7:
        case 12:
            return "SP_R_Bomb";
        case 8:
        case 15:
            return "SP_R_Mirrorball";
        case 18:
        case 19:
            return "SP_R_Infi_life";
        case 1000:
            return "SP_R_coin";
        case 1001:
            return "SP_R_Jewel";
        case 1005:
            return withFrame ? "SP_R_Frame" : "";
        default:
            return "";
    }
}

std::string AmountText(int32_t rewardId, int32_t count, int32_t durationFrom, const std::string& prefix) {
    // Counts from durationFrom upwards are seconds, except for ids of 1000 and above, which stay
    // plain amounts. With durationFrom 60 and id 18, 1800 reads "30m" and 5400 reads "1h": the
    // remainder is dropped, and durations carry no prefix.
    if (count < durationFrom || rewardId >= 1000)
        return prefix + std::to_string(count);
    if (count >= 3600)
        return std::to_string(count / 3600) + "h";
    return std::to_string(count / 60) + "m";
}

std::string SeasonText(const std::string& key, int32_t seasonId) {
    // A trailing underscore marks a text that differs by season: "Season_Title_Text_" with season
    // 7 looks up "Season_Title_Text_7".
    if (!key.empty() && key.back() == '_')
        return LocalizationText::GetText(key + std::to_string(seasonId));
    return LocalizationText::GetText(key);
}

engine::Routine CountDown(VexaFramework::PartRef<engine::Text> text, std::function<int32_t()> seconds) {
    for (;;) {
        const int32_t left = seconds ? seconds() : 0;
        // Fetched anew on each pass, since the text may disappear during the wait.
        engine::Text* t = text.Get();
        if (left <= 0) {
            if (t)
                t->set_text(LocalizationText::GetText("League_Icon_Timeover"));
            // The routine ends at zero; a later season or end time needs a new countdown.
            co_return;
        }
        if (t)
            t->set_text(VexaFramework::GlobalFunctions::GetTimeString(left));
        co_await engine::WaitForSecondsRealtime(1.f);
    }
}

engine::Slider* Bar(engine::GameObject& parent, const std::string& name, engine::Vector2 position,
                    engine::Vector2 size, engine::Color fill) {
    using VexaFramework::Popup::BuildImage;
    engine::Image* back = BuildImage(parent, name, "ui_gauge_back", position, size, {0.25f, 0.2f, 0.3f, 1});
    engine::Image* bar = BuildImage(*back->gameObject(), "Fill", "ui_gauge_fill", {0, 0}, size, fill);
    engine::RectTransform* fillRect = engine::RectTransform::Ensure(bar->gameObject());
    // Anchored to the corners of the background with no extra size, the fill takes its extent from
    // its parent and replaces the size given above.
    fillRect->SetAnchors({0, 0}, {1, 1});
    fillRect->set_sizeDelta({0, 0});
    auto* slider = back->gameObject()->AddComponent<engine::Slider>();
    slider->fillRect = fillRect;
    // The slider only displays progress, so the player cannot drag it.
    slider->set_interactable(false);
    return slider;
}

// The slot names a field of the library, read only after the library is known to exist. Null comes
// back when either service is missing, no popup was made, or it has no PopupBase.
PopupBase* ShowAfterActive(std::string PopupLibrary::*slot) {
    PopupLibrary* library = PopupLibrary::Instance();
    PopupManager* popups = PopupManager::Instance();
    if (!library || !popups)
        return nullptr;
    engine::GameObject* made = popups->ShowPopup(library->*slot, true);
    return made ? made->GetComponent<PopupBase>() : nullptr;
}

}  // namespace SeasonPassPopupParts
