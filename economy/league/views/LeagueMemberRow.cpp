/*
 * Builds and fills one row of a league member list: rank, picture, name, tier move, points and
 * reward box. BuildParts must run first, because the Show methods use the parts without testing
 * them. A row can be filled repeatedly for different members, so state left by the previous one,
 * such as an awaited picture or an open reward panel, is dropped on refill. Picture requests and
 * the reward panel's timer finish later than the call that started them.
 */
#include "economy/league/views/LeagueMemberRow.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/PopupLayout.h"

using namespace VexaFramework::Popup;

namespace {

const engine::Color kInk{0.20f, 0.16f, 0.14f, 1};
const engine::Color kRowColor{1, 1, 1, 1};
const engine::Color kPlayerRowColor{0.913f, 0.886f, 0.6f, 1};

}  // namespace

// Shrinks a panel to fit below the top bar and never enlarges it. On a 1920 by 1080 screen the
// layout height is 1080 and the room 1080 - 150 - 10 = 920, so a panel 1000 high gets scale 0.92.
// panelHeight must be above zero, as it is the divisor.
void LeagueMemberRow::FitPanel(engine::GameObject& panel, float panelHeight) {
    // The top bar takes the top 150 units of the layout, which is 1920 units wide.
    constexpr float kTopBar = 150;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // The layout is fixed in width, so its height follows the screen's proportions: 2400 by 1080
    // gives 864. A screen size of zero falls back to 1080 and avoids a division by zero.
    const float layoutHeight = w > 0 && h > 0 ? 1920.f * h / w : 1080.f;
    const float room = layoutHeight - kTopBar - 10;
    const float scale = std::min(1.f, room / panelHeight);
    panel.transform().set_localScale({scale, scale, 1});
    // Half the bar's height downwards puts a centred panel in the middle of the space that is
    // left.
    engine::RectTransform::Ensure(&panel)->set_anchoredPosition({0, -kTopBar / 2});
}

void LeagueMemberRow::BuildParts() {
    engine::GameObject& row = *gameObject();
    engine::RectTransform* rt = engine::RectTransform::Ensure(&row);
    rt->set_sizeDelta({kWidth, kHeight - 8});
    // SetVisible looks this group up to fade the row and switch its clicks.
    row.AddComponent<engine::CanvasGroup>();
    background = BuildImage(row, "Background", "league_row", {0, 0}, {kWidth, kHeight - 8}, kRowColor);
    // The medal picture and the rank number share one place; ShowRank leaves just one of them
    // active.
    RankeImage = BuildImage(row, "RankImage", RankSprite(0), {-440, 0}, {76, 76}, {1, 1, 1, 1});
    RankText = BuildText(row, "RankText", "", {-440, 0}, {100, 80}, 40, kInk);
    profileFrameImage =
        BuildImage(row, "ProfileFrame", FrameSprite(false), {-340, 0}, {86, 86}, {1, 1, 1, 1});
    profileImage = BuildImage(row, "ProfileImage", "profile_pic1", {-340, 0}, {72, 72}, {1, 1, 1, 1});
    profileImageFB = BuildImage(row, "ProfileImageFB", "profile_fb", {-340, 0}, {72, 72}, {1, 1, 1, 1});
    // The social picture lies at the same place as the built-in one, and ShowIdentity switches
    // between the two.
    profileImageFB->gameObject()->SetActive(false);
    userName = BuildText(row, "UserName", "", {-110, 0}, {360, 80}, 34, kInk, engine::TextAnchor::MiddleLeft);
    leagueTierImage = BuildImage(row, "TierImage", TierSprite(0), {130, 0}, {76, 76}, {1, 1, 1, 1});
    upObject =
        BuildImage(row, "Up", "league_mark_up", {185, 20}, {34, 34}, {0.3f, 0.75f, 0.3f, 1})->gameObject();
    downObject = BuildImage(row, "Down", "league_mark_down", {185, -20}, {34, 34}, {0.85f, 0.3f, 0.3f, 1})
                     ->gameObject();
    leaguePointText = BuildText(row, "Point", "0", {290, 0}, {160, 80}, 36, kInk);
    engine::Button* box =
        BuildLabelButton(row, "RewardBox", "", {430, 0}, {84, 84}, {1, 1, 1, 1}, BoxSprite(1));
    rewardButton = box;
    rewardImage = box->gameObject()->GetComponent<engine::Image>();
    box->onClick.AddListener(this, [this] { OnClickItemReward(); });
    engine::Image* panel = BuildImage(row, "ItemsObject", "league_reward_panel", {0, 0},
                                      {kWidth - 120, kHeight}, {0.98f, 0.95f, 0.88f, 1});
    itemsObject = panel->gameObject();
    for (int32_t k = 0; k < LeagueViewRules::kRewardPlaces; ++k) {
        const float x = -360.f + 120.f * static_cast<float>(k);
        itemImage[k] = BuildImage(*panel->gameObject(), "Item" + std::to_string(k + 1), "img_ingame_item_1",
                                  {x - 20, 0}, {64, 64}, {1, 1, 1, 1});
        itemText[k] = BuildText(*panel->gameObject(), "ItemText" + std::to_string(k + 1), "", {x + 32, -22},
                                {80, 40}, 26, kInk);
    }
    itemsObject->SetActive(false);
}

// The index counts from 0: 0 to 2 show a medal, while 3 shows the text "4".
void LeagueMemberRow::ShowRank(int32_t index) {
    const bool medal = index >= 0 && index < 3;
    RankeImage->gameObject()->SetActive(medal);
    RankText->gameObject()->SetActive(!medal);
    if (medal)
        RankeImage->sprite = RankSprite(index);
    else
        RankText->set_text(std::to_string(index + 1));
}

void LeagueMemberRow::ShowIdentity(int32_t tvUid, const std::string& fbUid, const std::string& fbName,
                                   const std::string& userNameText, int32_t userPic, bool isPlayer,
                                   const LeagueViewContext* context) {
    _tvuid = tvUid;
    background->color = isPlayer ? kPlayerRowColor : kRowColor;
    if (isPlayer)
        profileFrameImage->sprite = FrameSprite(context && context->isVipFrame && context->isVipFrame());
    const bool social = LeagueViewRules::IsPictureId(fbUid);
    profileImageFB->gameObject()->SetActive(social);
    profileImage->gameObject()->SetActive(!social);
    // Forgets the picture awaited for the previous member, so a late answer no longer matches and
    // is dropped, even if the new member has no social picture.
    _pictureFor.clear();
    if (social) {
        userName->set_text(fbName);
        profileImageFB->sprite = "profile_fb";
        if (context && context->requestPicture) {
            // Set before the request is made, so an answer delivered at once already passes the
            // comparison.
            _pictureFor = fbUid;
            engine::WeakRef<LeagueMemberRow> self(this);
            context->requestPicture(fbUid, [self, fbUid](const std::vector<uint8_t>& picture) {
                // The answer is used only if the row still exists and still waits for this same
                // id.
                if (LeagueMemberRow* row = self.Get(); row && row->_pictureFor == fbUid)
                    row->SetPhoto(picture);
            });
        }
        return;
    }
    // A member without a name is shown by number.
    userName->set_text(!userNameText.empty() ? userNameText : std::to_string(tvUid));
    profileImage->sprite = LeagueViewRules::ProfileSpriteName(userPic, tvUid);
}

// A result of 1 shows the up mark and -1 the down mark; any other value hides both.
void LeagueMemberRow::ShowMove(int32_t leagueType, int32_t result) {
    upObject->SetActive(result == 1);
    downObject->SetActive(result == -1);
    leagueTierImage->sprite = TierSprite(LeagueViewRules::TierPictureIndex(leagueType, result));
}

// Keeps its own copy of the reward, since OnClickItemReward reads it later. Null clears it and
// hides the box.
void LeagueMemberRow::ShowRewardBox(const VexaFramework::Network::LeagueRewardInfo* bundle) {
    if (bundle)
        _rewardInfo = *bundle;
    else
        _rewardInfo.reset();
    rewardButton->gameObject()->SetActive(bundle != nullptr);
    // Types below 1 use the first box picture.
    if (bundle)
        rewardImage->sprite = BoxSprite(std::max(bundle->reward_type, 1));
    itemsObject->SetActive(false);
}

// Opens the reward panel and starts the timer that closes it. Clicks while it is open are ignored,
// so they start no further timer.
void LeagueMemberRow::OnClickItemReward() {
    if (itemsObject->activeSelf() || !_rewardInfo)
        return;
    itemsObject->SetActive(true);
    int32_t shown = 0;
    // Empty places are skipped and the others move up: ids 3, 0, 5 fill the first two slots and
    // leave shown at 2. Places must not give more filled entries than kRewardPlaces, the size of
    // the slot arrays.
    for (const LeagueViewRules::RewardPlace& place : LeagueViewRules::Places(*_rewardInfo)) {
        if (place.id <= 0)
            continue;
        itemImage[shown]->sprite = LeagueViewRules::RewardIconName(place.id);
        itemText[shown]->set_text(LeagueViewRules::RewardCountText(place.id, place.count));
        ++shown;
    }
    // Runs over all slots, so those filled for an earlier reward are hidden again.
    for (int32_t k = 0; k < LeagueViewRules::kRewardPlaces; ++k) {
        itemImage[k]->gameObject()->SetActive(k < shown);
        itemText[k]->gameObject()->SetActive(k < shown);
    }
    StartCoroutine(CloseItemReward());
}

engine::Routine LeagueMemberRow::CloseItemReward() {
    co_await engine::WaitForSeconds(kContentsShownSeconds);
    itemsObject->SetActive(false);
}

void LeagueMemberRow::SetPhoto(const std::vector<uint8_t>& picture) {
    // The engine draws sprites by name; a downloaded picture is shown as the member's social
    // picture once it has bytes.
    if (!picture.empty())
        profileImageFB->sprite = "profile_fb_" + _pictureFor;
}

// Hides the row through its canvas group and leaves the object active. A hidden row also stops
// taking clicks.
void LeagueMemberRow::SetVisible(bool visible) {
    _visible = visible;
    if (auto* group = gameObject()->GetComponent<engine::CanvasGroup>()) {
        group->alpha = visible ? 1.f : 0.f;
        group->blocksRaycasts = visible;
    }
}
