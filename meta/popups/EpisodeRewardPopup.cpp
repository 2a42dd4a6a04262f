/*
 * Builds the episode reward popup, shows the battery amount in it and grants the reward on the
 * claim button. The popup starts at zero scale, grows to full size and then hands over to the
 * full-screen opening; the claim credits the reward first, then plays the effect and closes.
 */
#include "meta/popups/EpisodeRewardPopup.h"

#include "data/DataManager.h"
#include "data/bundles/LocalizationText.h"
#include "economy/LifeSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/popups/PopupLayout.h"
#include "framework/services/TLog.h"
#include "framework/util/StringUtil.h"
#include "meta/lobby/UILobbyMain.h"

void EpisodeRewardPopup::RegisterTemplate() {
    if (engine::World::HasTemplate("EpisodeRewardPopup"))
        return;
    engine::World::RegisterTemplate("EpisodeRewardPopup", [](engine::GameObject& root) {
        using namespace VexaFramework::Popup;
        const std::string claim = LocalizationText::GetText("UI_EpisodeReward_Claim");
        PopupFrame frame =
            BuildPopupFrame(root, {.title = LocalizationText::GetText("UI_EpisodeReward_Title"),
                                   .message = LocalizationText::GetText("UI_EpisodeReward_Message"),
                                   .buttons = {claim.empty() ? "Claim" : claim}});
        auto* popup = root.AddComponent<EpisodeRewardPopup>();
        popup->txtReward =
            BuildText(*frame.panel, "Reward", "", {0, -40}, {600, 90}, 64, {0.2f, 0.16f, 0.14f, 1});
        for (engine::Button* button : frame.buttons) {
            popup->buttons.emplace_back(button);
            button->onClick.AddListener(popup, [popup] { popup->OnClaimButton(); });
        }
        // The entrance animation grows the popup from here; at full scale it would flash up before
        // the growth began.
        root.transform().set_localScale({0, 0, 0});
    });
}

// The reward is the same for every episode, so the code is ignored.
void EpisodeRewardPopup::SetEpisodeCode(int32_t) {
    if (engine::Text* t = txtReward.Get())
        t->set_text(YorlUtil::StringUtil::ToMoneyString(Batteries));
}

void EpisodeRewardPopup::PlayPopupInAnimation() {
    // The popup can be gone before the second is over, so the callback checks a weak reference.
    engine::WeakRef<EpisodeRewardPopup> self(this);
    engine::Tweens::Scale(transform(), {1, 1, 1}, 1.0f).OnComplete([self] {
        if (EpisodeRewardPopup* popup = self.Get())
            popup->FullScreenPopup::PlayPopupInAnimation();
    });
}

void EpisodeRewardPopup::OnClaimButton() {
    VexaFramework::TLog("EpisodeRewardPopup", true).Log("Reward claim button");
    if (LifeSystem* lives = LifeSystem::Instance())
        lives->AddUnlimitedLife(UnlimitedLifeSeconds);
    // The batteries are credited before the effect, because the bar's fly-in subtracts the amount
    // from the balance to find its start: from 5, the balance is 7 and the count runs from 5 to 7.
    DataManager::MyInfo().EarnBattery(Batteries);
    UILobbyMain::PlayBatteryObtainEffect(Batteries);
    Close();
}
