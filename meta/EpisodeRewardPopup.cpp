/*
 * Builds the reward popup's template, grows it onto the screen and grants the reward on the claim
 * tap. The template starts at zero scale, which PlayPopupInAnimation brings up to full size before
 * it hands over to the base animation. The amount shown and the amount granted both come from
 * Batteries.
 */
#include "meta/EpisodeRewardPopup.h"

#include "data/DataManager.h"
#include "data/LocalizationText.h"
#include "economy/LifeSystem.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "framework/PopupLayout.h"
#include "framework/StringUtil.h"
#include "framework/TLog.h"
#include "meta/UILobbyMain.h"

void EpisodeRewardPopup::RegisterTemplate() {
    // An existing template of that name is kept, so calling this again changes nothing.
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
        root.transform().set_localScale({0, 0, 0});
    });
}

// The episode code is ignored: the text does not depend on the episode.
void EpisodeRewardPopup::SetEpisodeCode(int32_t) {
    if (engine::Text* t = txtReward.Get())
        t->set_text(YorlUtil::StringUtil::ToMoneyString(Batteries));
}

void EpisodeRewardPopup::PlayPopupInAnimation() {
    // The popup may be destroyed during the one-second growth, so the callback holds it weakly and
    // then skips the base animation.
    engine::WeakRef<EpisodeRewardPopup> self(this);
    engine::Tweens::Scale(transform(), {1, 1, 1}, 1.0f).OnComplete([self] {
        if (EpisodeRewardPopup* popup = self.Get())
            popup->FullScreenPopup::PlayPopupInAnimation();
    });
}

void EpisodeRewardPopup::OnClaimButton() {
    VexaFramework::TLog("EpisodeRewardPopup", true).Log("Reward claim button");
    // Without a life system the unlimited life is skipped, but the batteries are still earned and
    // the popup still closes.
    if (LifeSystem* lives = LifeSystem::Instance())
        lives->AddUnlimitedLife(UnlimitedLifeSeconds);
    DataManager::MyInfo().EarnBattery(Batteries);
    UILobbyMain::PlayBatteryObtainEffect(Batteries);
    Close();
}
