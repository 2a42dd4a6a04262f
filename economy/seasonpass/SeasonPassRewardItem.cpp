/*
 * Draws one step of the season track and sends its claims. onUpdateItem picks the step, InitItem
 * copies that step's record into spData and sets the bar, and CheckRewardSetting and
 * CheckAbleToReward then draw from the copy. A claim goes to the season-pass service; its reply
 * redraws the row if it still exists, clears the popups and opens a reward box.
 */
#include "economy/seasonpass/SeasonPassRewardItem.h"

#include <algorithm>
#include <string>

#include "data/bundles/LocalizationText.h"
#include "economy/seasonpass/SeasonPassInfo.h"
#include "economy/seasonpass/SeasonPassPopupParts.h"
#include "economy/seasonpass/SeasonPassSystem.h"
#include "engine/core/World.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"

using VexaFramework::PartRef;
using VexaFramework::Popup::PopupLibrary;
using VexaFramework::Popup::PopupManager;

namespace {

void Show(PartRef<engine::GameObject>& go, bool visible) {
    if (engine::GameObject* g = go.Get())
        g->SetActive(visible);
}

// A span of zero or less counts as full, which also avoids the division; otherwise the result is
// held to 0 to 1, so 30 of 120 gives 0.25.
float Fraction(int32_t done, int32_t span) {
    if (span <= 0)
        return 1.f;
    return std::clamp(static_cast<float>(done) / static_cast<float>(span), 0.f, 1.f);
}

}  // namespace

void SeasonPassRewardItem::onUpdateItem(int32_t index) {
    step = index + 1;
    // The row shows its step's own number: step 1 reads "1".
    if (engine::Text* t = indexText.Get())
        t->set_text(std::to_string(step));
    for (auto* t : {claimText1.Get(), claimText2.Get()})
        if (t)
            t->set_text(LocalizationText::GetText("Season_Popup_Button_Claim"));
    InitItem();
}

// spData is a copy, so this must run again after the season's record changes, as Claim does. A
// missing season or a step outside the track leaves the row as it was.
void SeasonPassRewardItem::InitItem() {
    SeasonPassInfo* season = context.Season();
    if (!season || step < 1 || step > static_cast<int32_t>(season->seasonPassProgressDatas.size()))
        return;
    const auto& track = season->seasonPassProgressDatas;
    spData = track[step - 1];
    const int32_t points = season->mySeasonPoint;
    float bar = 0.f;
    if (step == 1) {
        bar = Fraction(points, spData.need_point);
    } else {
        // need_point counts from the start of the season, so the bar measures the stretch between
        // two steps. With 100 for the previous step, 250 for this one and 160 points, it is 60 /
        // 150 = 0.4.
        const int32_t previous = track[step - 2].need_point;
        // The test for too few points matters when both steps need the same number: Fraction would
        // call the empty span full.
        bar = points < previous ? 0.f : Fraction(points - previous, spData.need_point - previous);
    }
    Show(vipFirstObject, step == 1);
    Show(vipNormalObject, step != 1);
    if (engine::Slider* slider = progressSlider.Get())
        slider->set_value(bar);
    CheckRewardSetting();
    CheckAbleToReward();
}

void SeasonPassRewardItem::SetRewards(const int32_t (&ids)[3], int32_t firstCount,
                                      PartRef<engine::GameObject> (&groups)[3],
                                      PartRef<engine::Image> (&images)[3][3], engine::Text* amount,
                                      engine::Text* infinite) {
    // The number of positive ids picks the group: ids 5, 1000, 0 give n = 2, so groups[1] shows
    // with its two pictures. The ids must be filled from the front, since the first n are the ones
    // drawn.
    const int n =
        static_cast<int>(std::count_if(std::begin(ids), std::end(ids), [](int32_t id) { return id > 0; }));
    if (n == 0)
        return;
    for (int g = 0; g < 3; ++g) Show(groups[g], g == n - 1);
    for (int k = 0; k < n; ++k)
        if (engine::Image* image = images[n - 1][k].Get())
            image->sprite = SeasonPassPopupParts::RewardImageName(ids[k]);
    if (infinite)
        infinite->gameObject()->SetActive(false);
    if (amount) {
        amount->gameObject()->SetActive(true);
        // The row has one amount text, and it belongs to the first reward; a duration of 900 reads
        // "15m".
        amount->set_text(SeasonPassPopupParts::AmountText(ids[0], firstCount, 60));
    }
}

void SeasonPassRewardItem::CheckRewardSetting() {
    const int32_t vipIds[3] = {spData.vip_reward_1, spData.vip_reward_2, spData.vip_reward_3};
    SetRewards(vipIds, spData.vip_reward_1_num, vipReward, vipRewardImages, vipText.Get(), vipInfiText.Get());
    const int32_t ids[3] = {spData.reward_1, spData.reward_2, spData.reward_3};
    SetRewards(ids, spData.reward_1_num, normalReward, normalRewardImages, normalText.Get(),
               normalInfiText.Get());
}

// A received reward shows its check mark whatever the points are. Otherwise the claim button
// appears once the points reach need_point, equality included, and on the VIP side only with the
// pass. Without a season the points count as 0 and the VIP lock shows.
void SeasonPassRewardItem::CheckAbleToReward() {
    SeasonPassInfo* season = context.Season();
    const bool vip = season && season->isVipPass();
    const int32_t points = season ? season->mySeasonPoint : 0;
    Show(vipLockObject, !vip);
    if (spData.received == 1) {
        Show(normalClaimButton, false);
        Show(normalCheckObject, true);
    } else {
        Show(normalCheckObject, false);
        Show(normalClaimButton, points >= spData.need_point);
    }
    if (spData.received_vip == 1) {
        Show(vipClaimButton, false);
        Show(vipCheckObject, true);
    } else {
        Show(vipCheckObject, false);
        Show(vipClaimButton, points >= spData.need_point && vip);
    }
}

void SeasonPassRewardItem::GetRewardNormalButton() {
    // Pressing the free claim while the tutorial pointer is up finishes the tutorial: the pointer
    // goes and the service records it as shown.
    if (engine::GameObject* pointer = engine::World::Current().Find("SP_TutorialView");
        pointer && pointer->activeInHierarchy()) {
        pointer->SetActive(false);
        if (context.System())
            context.System()->SetShowTuto();
    }
    Claim(false);
}

void SeasonPassRewardItem::GetRewardVipButton() {
    Claim(true);
}

void SeasonPassRewardItem::Claim(bool isVip) {
    // One claim at a time per row: a second press while the first waits sends nothing.
    if (_claiming || !context.System())
        return;
    _claiming = true;
    // The row may be gone when the reply comes, hence the weak reference. The step is copied too,
    // because the row may by then stand for another one.
    engine::WeakRef<SeasonPassRewardItem> self(this);
    const int32_t claimed = step;
    context.System()->RequestReward(claimed, isVip, [self, isVip, claimed](const auto& reward) {
        if (SeasonPassRewardItem* row = self.Get()) {
            // Cleared on failure as well, so the player can press again.
            row->_claiming = false;
            // The service has marked the step as received before this callback, so the redraw
            // swaps the button for the check mark.
            if (reward)
                row->InitItem();
        }
        if (!reward)
            return;
        // The old popups go first because the box is shown after the active one. The row isn't
        // touched from here on, as it may go with them.
        if (PopupManager* popups = PopupManager::Instance())
            popups->ClearAll();
        // The VIP box belongs to the VIP claim of step 1; other claims, VIP ones of later steps
        // included, open the ordinary box.
        SeasonPassPopupParts::ShowAfterActive(isVip && claimed == 1
                                                  ? &PopupLibrary::PopUpSeasonPassRewardVipFX
                                                  : &PopupLibrary::PopUpSeasonPassRewardFX);
    });
}
