/*
 * Builds the reward balloon once, hidden, and refills its two texts for a star on request. SetData
 * does not touch visibility, so whoever wants the balloon seen has to activate its object.
 */
#include "meta/select/UIEpisodeStarPointRewardInfoBalloon.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/PopupLayout.h"
#include "framework/ui/UILocalization.h"
#include "framework/util/StringUtil.h"

// For star 2 on a record with slotCountExceptCleaning 12, the coin text gets 1500 in money format,
// and the goal text starts with 24, directly followed by the translated suffix. Each text is
// skipped on its own when its reference is gone.
void UIEpisodeStarPointRewardInfoBalloon::SetData(int32_t star, const EpisodeProgressInfo& info) {
    if (engine::Text* coin = txtRewardCoin.Get())
        coin->set_text(YorlUtil::StringUtil::ToMoneyString(RewardCoin(star)));
    if (engine::Text* goal = txtGoalPropCount.Get())
        goal->set_text(std::to_string(star * info.slotCountExceptCleaning) +
                       UILocalization::Translate("Rent_Receive_After_Install"));
}

UIEpisodeStarPointRewardInfoBalloon* UIEpisodeStarPointRewardInfoBalloon::Build(engine::Transform* parent) {
    using namespace VexaFramework::Popup;
    engine::GameObject* root = engine::GameObject::Create("RewardInfoBalloon", parent);
    engine::RectTransform::Ensure(root)->set_sizeDelta({420, 170});
    BuildImage(*root, "Panel", "ui_star_balloon", {0, 0}, {420, 170}, {1, 0.98f, 0.9f, 1});
    auto* balloon = root->AddComponent<UIEpisodeStarPointRewardInfoBalloon>();
    const engine::Color ink{0.2f, 0.16f, 0.14f, 1};
    BuildImage(*root, "CoinIcon", "ui_icon_coin", {-150, 35}, {56, 56}, {1, 0.8f, 0.2f, 1});
    balloon->txtRewardCoin = BuildText(*root, "RewardCoin", "", {30, 35}, {300, 60}, 40, ink);
    balloon->txtGoalPropCount = BuildText(*root, "GoalPropCount", "", {0, -40}, {400, 60}, 30, ink);
    root->SetActive(false);
    return balloon;
}
