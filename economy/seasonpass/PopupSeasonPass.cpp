/*
 * Builds the season pass track and fills it from the current season. The registered builder lays
 * out the fixed parts and stores references to them in the popup; `Start` then sets the texts,
 * finds the step in progress, starts the countdown and adds one row per step. Scrolling to the
 * player's step waits one more frame, and the tutorial pointer waits for the opening animation.
 * Choosing VIP only sets a flag and closes this popup; the purchase popup follows from
 * `OnPopupClosed`.
 */
#include "economy/seasonpass/PopupSeasonPass.h"

#include <algorithm>
#include <string>

#include "data/bundles/LocalizationText.h"
#include "economy/seasonpass/SeasonPassInfo.h"
#include "economy/seasonpass/SeasonPassPopupParts.h"
#include "economy/seasonpass/SeasonPassRewardItem.h"
#include "economy/seasonpass/SeasonPassSystem.h"
#include "engine/core/World.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "framework/popups/CommonPopups.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"

using namespace VexaFramework::Popup;

namespace {

// The visible window onto the track. The rows are 450 high, which leaves 10 above and below them;
// the width is also used for the VIP blocker and for the content until `Start` resizes it.
constexpr engine::Vector2 kViewSize{1600, 470};
const engine::Color kInk{0.2f, 0.16f, 0.14f, 1};
const engine::Color kVip{0.95f, 0.75f, 0.2f, 1};

// Finds the text by the child name "Label" and answers null when the button has no such child.
engine::Text* LabelOf(engine::Button* button) {
    engine::Transform* label = button->gameObject()->transform().Find("Label");
    return label ? label->gameObject()->GetComponent<engine::Text>() : nullptr;
}

// One track's reward groups: group n (1 to 3) holds n pictures side by side.
void BuildRewardGroups(engine::GameObject& parent, const std::string& prefix, float y,
                       VexaFramework::PartRef<engine::GameObject> (&groups)[3],
                       VexaFramework::PartRef<engine::Image> (&images)[3][3]) {
    // Group n is stored in slot n - 1 and fills only the first n picture slots, so the first group
    // sets `images[0][0]` and leaves `images[0][1]` and `images[0][2]` empty.
    for (int n = 1; n <= 3; ++n) {
        engine::GameObject* group =
            engine::GameObject::Create(prefix + "Reward" + std::to_string(n), &parent);
        engine::RectTransform::Ensure(group)->set_anchoredPosition({0, y});
        for (int k = 0; k < n; ++k) {
            // Centres the pictures 70 apart: -70, 0 and 70 for three, -35 and 35 for two, 0 for
            // one. Pictures 66 wide leave a gap of 4 between neighbours; a single picture has room
            // for 110.
            const float x = (k - (n - 1) / 2.f) * 70.f;
            images[n - 1][k] =
                BuildImage(*group, prefix + "Reward" + std::to_string(n) + "_" + std::to_string(k + 1), "",
                           {x, 0}, {n == 1 ? 110.f : 66.f, n == 1 ? 110.f : 66.f}, {1, 1, 1, 1});
        }
        // The pictures have no sprite yet, so the group starts hidden.
        group->SetActive(false);
        groups[n - 1] = group;
    }
}

// Row `index` of `count`, placed from the content's left edge (positions count from its centre).
SeasonPassRewardItem* BuildRow(engine::GameObject& content, int32_t index, int32_t count,
                               const SeasonPassContext& context) {
    // With 5 rows, index 0 lies at -2 row widths, index 2 at 0 and index 4 at +2. The added 0.5
    // puts each row's middle half a width inside its cell, so the rows fill a content of `count`
    // widths exactly.
    const float x =
        PopupSeasonPass::RowWidth * (static_cast<float>(index) + 0.5f - static_cast<float>(count) / 2.f);
    engine::Image* back = BuildImage(content, "Step" + std::to_string(index + 1), "ui_box_round", {x, 0},
                                     {PopupSeasonPass::RowWidth - 16, 450}, {0.97f, 0.93f, 0.86f, 1});
    engine::GameObject& row = *back->gameObject();
    auto* item = row.AddComponent<SeasonPassRewardItem>();
    // Set here because `Start` calls `onUpdateItem` on the finished row right after this function
    // returns.
    item->context = context;
    // The VIP reward above, the step's number and bar in the middle, the free reward below.
    engine::Image* vipBack = BuildImage(row, "VipBack", "", {0, 115}, {230, 200}, {0.99f, 0.85f, 0.45f, 1});
    BuildRewardGroups(*vipBack->gameObject(), "vip", 15, item->vipReward, item->vipRewardImages);
    // This text and the next lie on the same spot, so showing both at once would overlap them; the
    // free reward's two texts do the same.
    item->vipText = BuildText(*vipBack->gameObject(), "VipText", "", {0, -45}, {220, 40}, 30, kInk);
    item->vipInfiText = BuildText(*vipBack->gameObject(), "VipInfiText", "", {0, -45}, {220, 40}, 30, kInk);
    engine::Button* vipClaim = BuildLabelButton(*vipBack->gameObject(), "VipClaimButton", "", {0, -78},
                                                {190, 56}, {0.38f, 0.75f, 0.36f, 1}, "ui_box_label");
    item->vipClaimButton = vipClaim->gameObject();
    item->claimText2 = LabelOf(vipClaim);
    item->vipCheckObject = BuildImage(*vipBack->gameObject(), "VipCheck", "ui_icon_check", {70, 60}, {56, 56},
                                      {0.3f, 0.7f, 0.3f, 1})
                               ->gameObject();
    item->vipLockObject = BuildImage(*vipBack->gameObject(), "VipLock", "ui_icon_lock", {-75, 60}, {56, 56},
                                     {0.4f, 0.4f, 0.45f, 1})
                              ->gameObject();
    item->vipFirstObject =
        BuildText(row, "VipFirst", "VIP", {0, 225}, {200, 34}, 26, {0.6f, 0.4f, 0.05f, 1})->gameObject();
    item->vipNormalObject = BuildImage(row, "VipNormal", "", {0, 225}, {200, 6}, kVip)->gameObject();
    item->indexText = BuildText(row, "IndexText", "", {0, 0}, {80, 44}, 34, kInk);
    item->progressSlider =
        SeasonPassPopupParts::Bar(row, "Progress", {0, -35}, {220, 18}, {0.55f, 0.35f, 0.9f, 1});
    engine::Image* freeBack = BuildImage(row, "FreeBack", "", {0, -135}, {230, 170}, {0.86f, 0.9f, 0.97f, 1});
    BuildRewardGroups(*freeBack->gameObject(), "normal", 20, item->normalReward, item->normalRewardImages);
    item->normalText = BuildText(*freeBack->gameObject(), "NormalText", "", {0, -35}, {220, 40}, 30, kInk);
    item->normalInfiText =
        BuildText(*freeBack->gameObject(), "NormalInfiText", "", {0, -35}, {220, 40}, 30, kInk);
    engine::Button* freeClaim = BuildLabelButton(*freeBack->gameObject(), "NormalClaimButton", "", {0, -65},
                                                 {190, 56}, {0.38f, 0.75f, 0.36f, 1}, "ui_box_label");
    item->normalClaimButton = freeClaim->gameObject();
    item->claimText1 = LabelOf(freeClaim);
    item->normalCheckObject = BuildImage(*freeBack->gameObject(), "NormalCheck", "ui_icon_check", {70, 50},
                                         {56, 56}, {0.3f, 0.7f, 0.3f, 1})
                                  ->gameObject();
    // Both lambdas hold a plain pointer to the item, which therefore has to live as long as they
    // can be called; the claim buttons sit inside the item's own row.
    freeClaim->onClick.AddListener(item, [item] { item->GetRewardNormalButton(); });
    vipClaim->onClick.AddListener(item, [item] { item->GetRewardVipButton(); });
    return item;
}

// Lays out only what does not depend on the season. The texts stay empty and the content has no
// rows, because the season and its number of steps are read in `Start`.
void BuildTrack(engine::GameObject& root) {
    PopupFrame frame = BuildPopupFrame(root, {.title = "",
                                              .message = "",
                                              .buttons = {},
                                              .panelSize = {1760, 720},
                                              .titleBarColor = {0.55f, 0.35f, 0.9f, 1}});
    auto* popup = root.AddComponent<PopupSeasonPass>();
    popup->context = SeasonPassContext::OfThisRun();
    popup->startPos = {0, BelowScreenY(), 0};
    engine::GameObject& panel = *frame.panel;
    popup->titleText = frame.title;
    popup->timedescText =
        BuildText(panel, "TimeDesc", "", {-560, 240}, {400, 50}, 30, kInk, engine::TextAnchor::MiddleRight);
    popup->timeText = BuildText(panel, "Time", "", {-230, 240}, {260, 50}, 36, {0.55f, 0.35f, 0.9f, 1});
    popup->pointText = BuildText(panel, "Points", "", {250, 240}, {220, 50}, 34, kInk);
    popup->pointSlider =
        SeasonPassPopupParts::Bar(panel, "PointBar", {250, 205}, {300, 18}, {0.55f, 0.35f, 0.9f, 1});
    engine::Image* view =
        BuildImage(panel, "ScrollView", "", {0, -80}, kViewSize, {0.45f, 0.35f, 0.25f, 0.15f});
    // Clips the rows to the view; without it, steps beyond the 1600 width would be drawn across
    // the panel and past it.
    view->gameObject()->AddComponent<engine::RectMask2D>();
    engine::GameObject* content = engine::GameObject::Create("Contents", view->gameObject());
    engine::RectTransform* contentRect = engine::RectTransform::Ensure(content);
    // Anchors and pivot lie on the view's left edge, so x = 0 shows the first step, a wider
    // content grows to the right only, and a negative x moves on to later steps.
    contentRect->SetAnchors({0, 0.5f}, {0, 0.5f});
    contentRect->set_pivot({0, 0.5f});
    contentRect->set_anchoredPosition({0, 0});
    contentRect->set_sizeDelta({kViewSize.x, 450});
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->content = contentRect;
    scroll->vertical = false;
    popup->scorllContents = contentRect;
    // The VIP offer covers the VIP rewards while the season is not VIP.
    engine::Image* blocker = BuildImage(panel, "VipBlocker", "", {0, 35}, engine::Vector2{kViewSize.x, 200},
                                        {0.25f, 0.18f, 0.1f, 0.35f});
    // The blocker lies exactly over the rows' VIP part: the view is at -80 and `VipBack` at 115
    // within its row, which gives 35, and both are 200 high. Moving or resizing one needs the same
    // change in the other. As a child of the panel and not of the content, it stays in place while
    // the track scrolls.
    popup->vipBlocker = blocker->gameObject();
    engine::Button* buy =
        BuildLabelButton(panel, "VipBuyButton", "", {600, 240}, {330, 80}, kVip, "ui_box_label");
    popup->vipBuyButton = buy->gameObject();
    popup->activateText = LabelOf(buy);
    engine::Button* info = BuildLabelButton(panel, "InfoButton", "?", {-800, 320}, {80, 80},
                                            {0.33f, 0.55f, 0.86f, 1}, "ui_box_round");
    engine::Button* close = BuildLabelButton(panel, "CloseButton", "X", {820, 320}, {90, 90},
                                             {0.85f, 0.3f, 0.3f, 1}, "ui_box_close");
    // The pointer over the first row while its free reward waits (the first free claim hides it).
    engine::Image* pointer =
        BuildImage(panel, "SP_TutorialView", "FX_arrow", {-670, -290}, {90, 90}, {1, 0.85f, 0.2f, 1});
    popup->tutorialText =
        BuildText(*pointer->gameObject(), "TutorialText", "", {160, 0}, {300, 80}, 26, kInk);
    // Stays hidden until `PlayPopupInAnimation` finds the tutorial due.
    pointer->gameObject()->SetActive(false);
    popup->tutorialObject = pointer->gameObject();
    for (engine::Button* b : {buy, info, close}) popup->buttons.emplace_back(b);
    buy->onClick.AddListener(popup, [popup] { popup->OnClickSeasonPassBuyButton(); });
    info->onClick.AddListener(popup, [popup] { popup->OnClickSeasonPassInfoButton(); });
    close->onClick.AddListener(popup, [popup] { popup->Close(); });
}

}  // namespace

void PopupSeasonPass::RegisterTemplate() {
    // Only the first call registers the builder; repeated calls change nothing.
    if (!engine::World::HasTemplate(NAME))
        engine::World::RegisterTemplate(NAME, BuildTrack);
}

void PopupSeasonPass::Start() {
    // Without a season the popup keeps its empty texts and gets neither countdown nor rows.
    SeasonPassInfo* season = context.Season();
    if (!season)
        return;
    seasonPassList = season->seasonPassProgressDatas;
    const int32_t id = season->GetMySeasonId();
    auto text = [id](VexaFramework::PartRef<engine::Text>& t, const char* key) {
        if (engine::Text* view = t.Get())
            view->set_text(SeasonPassPopupParts::SeasonText(key, id));
    };
    text(titleText, "Season_Title_Text_");
    text(timedescText, "Season_Popup_Reward_TimeRemain");
    text(activateText, "Season_Popup_Button_VipActivate");
    text(tutorialText, "Season_Tutorial_FirstReward_1");
    // The blocker and the buy button are shown or hidden together. Setting them once is enough for
    // a purchase begun here, since the buying popup opens only after this one has closed.
    for (auto* go : {vipBlocker.Get(), vipBuyButton.Get()})
        if (go)
            go->SetActive(!season->isVipPass());

    // Progress towards the first step whose threshold the points have not passed.
    const int32_t points = season->mySeasonPoint;
    // With thresholds 0, 10 and 30 and 18 points, steps 0 and 1 are passed and step 2 is current:
    // progress is 18 - 10 = 8, span is 30 - 10 = 20, the text reads "8/20" and the bar stands at
    // 0.4. Exactly 10 points still belong to step 1 and read "10/10", because only a threshold
    // below the points is skipped.
    int32_t progress = 0, span = 0;
    for (size_t i = 0; i < seasonPassList.size(); ++i) {
        if (seasonPassList[i].need_point < points)
            continue;
        // Step 0 has no earlier threshold to measure from. Progress and span then stay 0 and
        // `myIndex` keeps its value, as they also do when the points are above the last threshold
        // or the list is empty.
        if (i >= 1) {
            progress = points - seasonPassList[i - 1].need_point;
            span = seasonPassList[i].need_point - seasonPassList[i - 1].need_point;
            myIndex = static_cast<int32_t>(i);
        }
        break;
    }
    if (engine::Text* t = pointText.Get())
        t->set_text(std::to_string(progress) + "/" + std::to_string(span));
    // A span of 0 shows a full bar and also keeps the division from running with 0.
    if (engine::Slider* bar = pointSlider.Get())
        bar->set_value(span == 0 ? 1.f
                                 : std::min(1.f, static_cast<float>(progress) / static_cast<float>(span)));

    // The lambda owns a copy of the context, not a pointer to the popup, and asks for the season
    // each time it is called, so a season that has gone counts as 0 seconds.
    StartCoroutine(SeasonPassPopupParts::CountDown(timeText, [season = context] {
        SeasonPassInfo* s = season.Season();
        return s ? s->GetSeasonPassRemainSeconds() : 0;
    }));

    // `BuildRow` places the rows around the content's centre for exactly this width; with any
    // other width the first row would no longer start at the left edge.
    if (engine::RectTransform* content = scorllContents.Get()) {
        content->set_sizeDelta(
            {RowWidth * static_cast<float>(seasonPassList.size()), content->sizeDelta().y});
        for (size_t i = 0; i < seasonPassList.size(); ++i) {
            SeasonPassRewardItem* row = BuildRow(*content->gameObject(), static_cast<int32_t>(i),
                                                 static_cast<int32_t>(seasonPassList.size()), context);
            // Called after the row is complete, so that the item has its context and its views
            // when it receives its index.
            row->onUpdateItem(static_cast<int32_t>(i));
            rows.emplace_back(row);
        }
    }
    // Started last, when `myIndex` is known and the rows are in place.
    StartCoroutine(SetContentRect());
}

engine::Routine PopupSeasonPass::SetContentRect() {
    // The content is moved one frame after `Start` has resized it and added the rows, not in the
    // same frame.
    co_await engine::NextFrame();
    // Steps 0 to 2 leave the track at its left edge; from index 3 on it is shifted to the player's
    // step.
    if (myIndex < 3)
        co_return;
    if (engine::RectTransform* content = scorllContents.Get())
        content->set_anchoredPosition({ContentXFor(myIndex), content->anchoredPosition().y});
}

void PopupSeasonPass::PlayPopupInAnimation() {
    DefaultPopup::PlayPopupInAnimation();
    SeasonPassSystem* system = context.System();
    // The pointer needs both answers: a stored tutorial value of 0 and the system's word that the
    // tutorial is due. Without a system it stays hidden.
    if (system && system->GetShowTuto() == 0 && system->IsNeedToShowTutorial())
        if (engine::GameObject* pointer = tutorialObject.Get())
            pointer->SetActive(true);
}

void PopupSeasonPass::OnClickSeasonPassBuyButton() {
    // Set before `Close`, because `OnPopupClosed` reads the flag to tell this close from an
    // ordinary one; in the other order the purchase popup could be missed.
    isClickVipBuy = true;
    Close();
}

void PopupSeasonPass::OnClickSeasonPassInfoButton() {
    if (PopupLibrary* library = PopupLibrary::Instance())
        PopupManager::Instance()->ShowPopup(library->PopUpSeasonPassInfo);
}

void PopupSeasonPass::OnPopupClosed() {
    // The base class handles the closing before the purchase popup is asked for.
    DefaultPopup::OnPopupClosed();
    if (!isClickVipBuy)
        return;
    // Cleared before the next popup is requested, so one click leads to one purchase popup even if
    // this handler runs again.
    isClickVipBuy = false;
    // The template is named by a member pointer, so this call does not need the library instance
    // itself.
    SeasonPassPopupParts::ShowAfterActive(&PopupLibrary::PopUpSeasonPassBuy);
}
