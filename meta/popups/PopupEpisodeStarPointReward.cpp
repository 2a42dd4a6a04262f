/*
 * Shows a coin reward and closes on a tap anywhere, once a delay has passed. Show opens the popup
 * with an empty amount, which SetData then fills in. Each enabling locks the tap and starts the
 * timer that unlocks it, and OnPointerClick checks that lock.
 */
#include "meta/popups/PopupEpisodeStarPointReward.h"

#include "engine/core/World.h"
#include "engine/reactive/Observable.h"
#include "engine/ui/Image.h"
#include "framework/popups/CommonPopups.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/ui/UILocalization.h"
#include "framework/util/StringUtil.h"

namespace {

void BuildStarRewardPopup(engine::GameObject& root) {
    using namespace VexaFramework::Popup;
    PopupFrame frame =
        BuildPopupFrame(root, {.title = UILocalization::Translate("UI_Popup_StarReward_Title"),
                               .message = UILocalization::Translate("UI_Popup_StarReward_Message"),
                               .panelSize = {820, 520}});
    // The whole screen takes the tap that closes the popup.
    auto* catcher = root.AddComponent<engine::Image>();
    // Fully transparent, so the image serves only as a surface for taps and leaves the look
    // unchanged.
    catcher->color = {0, 0, 0, 0};
    auto* popup = root.AddComponent<PopupEpisodeStarPointReward>();
    popup->startPos = {0, BelowScreenY(), 0};
    BuildImage(*frame.panel, "CoinIcon", "ui_icon_coin", {-150, -60}, {110, 110}, {1, 0.8f, 0.2f, 1});
    popup->txtReward =
        BuildText(*frame.panel, "Reward", "", {60, -60}, {380, 110}, 72, {0.2f, 0.16f, 0.14f, 1});
}

}  // namespace

void PopupEpisodeStarPointReward::RegisterTemplate() {
    if (!engine::World::HasTemplate(Template))
        engine::World::RegisterTemplate(Template, BuildStarRewardPopup);
}

PopupEpisodeStarPointReward* PopupEpisodeStarPointReward::Show() {
    using namespace VexaFramework::Popup;
    RegisterTemplate();
    // Callers must check for this null before they call SetData.
    if (PopupLibrary::Instance() == nullptr)
        return nullptr;
    return PopupManager::Instance()->ShowPopup<PopupEpisodeStarPointReward>(Template, false, false, false,
                                                                            nullptr, true);
}

void PopupEpisodeStarPointReward::OnEnable() {
    DefaultPopup::OnEnable();
    CanClick = false;
    // Runs on real time, so a paused or slowed game does not lengthen the wait. The callback uses
    // a plain `this`; AddTo ends the subscription with the popup and so keeps the pointer valid.
    engine::Observable::Timer(ClickDelay, engine::TimeSource::Real)
        .Subscribe([this](int64_t) { CanClick = true; })
        .AddTo(this);
}

void PopupEpisodeStarPointReward::SetData(int32_t rewardAmount) {
    if (engine::Text* text = txtReward.Get())
        text->set_text("+" + YorlUtil::StringUtil::ToMoneyString(rewardAmount));
}

// An early tap is dropped, not remembered: a tap at 1.9 s does nothing, and the player has to tap
// again after 2 s.
void PopupEpisodeStarPointReward::OnPointerClick(engine::PointerEventData&) {
    if (CanClick)
        Close();
}
