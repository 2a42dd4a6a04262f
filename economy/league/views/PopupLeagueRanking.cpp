/*
 * Builds the ranking popup's parts, fills them from the current league and drives the rank move as
 * a chain of coroutines and tweens. Setup copies the league's members and compares the stored
 * myLank with the player's place now. If they differ, ShowUpFX reorders the copy to the old rank
 * and starts SetContentRect together with MoveWatchdog. The ways a started move ends meet in
 * FinishRankMove, which clears isShowFx and isNeedToGo and stores the new rank. CoTimer runs
 * beside this once a second and leaves the pinned row alone until isNeedToGo is false.
 */
#include "economy/league/views/PopupLeagueRanking.h"

#include <algorithm>

#include "data/bundles/LocalizationText.h"
#include "economy/league/LeagueInfo.h"
#include "economy/league/popups/LeaguePopups.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "engine/render/Tweens.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "framework/popups/CommonPopups.h"
#include "framework/popups/PopupLayout.h"
#include "framework/util/GlobalFunctions.h"

using VexaFramework::Network::LeagueRankMemberData;
using namespace VexaFramework::Popup;

namespace {

const engine::Color kInk{0.20f, 0.16f, 0.14f, 1};
const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr float kViewCenterX = 120;
constexpr float kViewCenterY = 0;

LeagueRankingItem* MakeRow(engine::GameObject& parent, const std::string& name, PopupLeagueRanking* popup) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent);
    auto* row = LeagueMemberRow::Build<LeagueRankingItem>(*go);
    row->owner = popup;
    return row;
}

void BuildRanking(engine::GameObject& root, std::shared_ptr<LeagueViewContext> context) {
    PopupLeagueRanking::Build(root, std::move(context));
}

}  // namespace

PopupLeagueRanking* PopupLeagueRanking::Build(engine::GameObject& root,
                                              std::shared_ptr<LeagueViewContext> context) {
    PopupFrame frame =
        BuildPopupFrame(root, {.title = "", .message = "", .buttons = {}, .panelSize = {1760, 840}});
    auto* popup = root.AddComponent<PopupLeagueRanking>();
    // A null context becomes an empty one, so _context can be dereferenced everywhere; its
    // callbacks may still be unset, which is why each is tested before it is called.
    popup->_context = context ? std::move(context) : std::make_shared<LeagueViewContext>();
    popup->startPos = {0, BelowScreenY(), 0};
    engine::GameObject& panel = *frame.panel;
    LeagueMemberRow::FitPanel(panel, 840);
    popup->titleText = frame.title;

    // The tier column on the left, tier 0 at the bottom.
    popup->titleTierInfo = BuildText(panel, "TierTitle", "", {-700, 360}, {300, 60}, 30, kInk);
    for (int32_t i = 0; i < 6; ++i) {
        const float y = arrowYPos[i];
        engine::Image* tier = BuildImage(panel, "Tier" + std::to_string(i + 1),
                                         LeagueMemberRow::TierSprite(i), {-720, y}, {96, 96}, {1, 1, 1, 1});
        popup->TierImage[i] = tier;
        popup->TierAnimation[i] = tier->gameObject()->AddComponent<engine::Animator>();
        popup->TierRockObject[i] =
            BuildImage(*tier->gameObject(), "Lock", "league_tier_lock", {0, 0}, {56, 56}, {1, 1, 1, 1})
                ->gameObject();
    }
    popup->ArrowObjec = BuildImage(panel, "Arrow", "league_arrow", {kArrowX - 480, arrowYPos[0]}, {60, 60},
                                   {0.95f, 0.55f, 0.2f, 1});

    // The room's tier, twice (the header and the tier button that opens the tier popup).
    popup->tierImage1 =
        BuildImage(panel, "RoomTier", LeagueMemberRow::TierSprite(0), {-480, 360}, {90, 90}, {1, 1, 1, 1});
    engine::Button* tierButton = BuildLabelButton(panel, "TierButton", "", {-480, -370}, {90, 90},
                                                  {1, 1, 1, 1}, LeagueMemberRow::TierSprite(0));
    popup->tierImage2 = tierButton->gameObject()->GetComponent<engine::Image>();
    tierButton->onClick.AddListener(popup, [popup] { popup->ClickTierImage(); });

    // The list.
    engine::Image* view =
        BuildImage(panel, "ScrollView", "", {kViewCenterX, kViewCenterY},
                   {LeagueMemberRow::kWidth + 40, kViewHeight}, {0.45f, 0.35f, 0.25f, 0.15f});
    view->gameObject()->AddComponent<engine::RectMask2D>();
    engine::GameObject* content = engine::GameObject::Create("Content", view->gameObject());
    engine::RectTransform* contentRect = engine::RectTransform::Ensure(content);
    contentRect->SetAnchors({0.5f, 1}, {0.5f, 1});
    // Anchors and pivot at the top centre keep the content's upper edge in place when its height
    // changes, so rank 1 stays at scroll position 0.
    contentRect->set_pivot({0.5f, 1});
    contentRect->set_anchoredPosition({0, 0});
    contentRect->set_sizeDelta({LeagueMemberRow::kWidth, 0});
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->content = contentRect;
    scroll->horizontal = false;
    scroll->movementType = engine::ScrollRect::MovementType::Clamped;
    auto* list = view->gameObject()->AddComponent<RecyclingScrollList>();
    list->content = contentRect;
    list->viewport = engine::RectTransform::Get(view->gameObject());
    list->itemPitch = kRowPitch;
    // The view is 651 high and a row takes 108.5, so six rows fill it; the eight row objects leave
    // two spare for rows that are partly scrolled in.
    for (int32_t i = 0; i < kRowObjects; ++i) {
        LeagueRankingItem* row = MakeRow(*content, "Row" + std::to_string(i), popup);
        engine::RectTransform* rt = engine::RectTransform::Get(row->gameObject());
        rt->SetAnchors({0.5f, 1}, {0.5f, 1});
        list->rows.emplace_back(row->gameObject());
        row->gameObject()->SetActive(false);
    }
    list->onUpdateItem = [popup](engine::GameObject& row, int32_t index) { popup->ShowItem(row, index); };
    popup->scrollView = list;
    popup->_viewCenter = {kViewCenterX, kViewCenterY, 0};

    // The player's pinned row and the copy that travels during the rank move, above the list.
    popup->myLeagueInfo = MakeRow(panel, "MyRow", popup);
    popup->myLeagueInfoForShow = MakeRow(panel, "MyRowForShow", popup);

    popup->timeText = BuildText(panel, "TimeText", "", {120, -375}, {500, 60}, 34, kInk);
    engine::Button* info = BuildLabelButton(panel, "InfoButton", "?", {720, 370}, {80, 80},
                                            {0.4f, 0.7f, 0.95f, 1}, "ui_box_label");
    info->onClick.AddListener(popup, [popup] { popup->ClickLeagueInfoButton(); });
    engine::Button* cont = BuildLabelButton(panel, "ContinueButton", "", {690, -370}, {300, 90},
                                            {0.38f, 0.75f, 0.36f, 1}, "ui_box_label");
    popup->buttonText = cont->gameObject()->GetComponentInChildren<engine::Text>();
    cont->onClick.AddListener(popup, [popup] { popup->OnClickContinue(); });
    engine::Button* close = BuildLabelButton(panel, "CloseButton", "X", {830, 370}, {80, 80},
                                             {0.85f, 0.3f, 0.3f, 1}, "ui_box_close");
    close->onClick.AddListener(popup, [popup] { popup->Close(); });
    for (engine::Button* b : {tierButton, info, cont, close}) popup->buttons.emplace_back(b);

    popup->HelpObject = PopupLeagueHelp::Build(panel);
    popup->HelpObject->CloseHelp();
    return popup;
}

void PopupLeagueRanking::RegisterTemplate() {
    // The check makes a repeated call harmless: a template already registered under this name
    // stays. The game's context is fetched when a popup is built, not at registration.
    if (!engine::World::HasTemplate(NAME))
        engine::World::RegisterTemplate(
            NAME, [](engine::GameObject& root) { BuildRanking(root, LeagueViewContext::Game()); });
}

void PopupLeagueRanking::PopupCreated() {
    DefaultPopup::PopupCreated();
    Setup();
}

// Fills the popup from the league's stored ranking. With no league or no ranking it returns early:
// both player rows stay hidden, the texts stay empty and neither the timer nor a rank move starts.
void PopupLeagueRanking::Setup() {
    isShowFx = false;
    isShowLevelStartPopup = false;
    myLeagueInfo->gameObject()->SetActive(false);
    myLeagueInfoForShow->gameObject()->SetActive(false);
    LeagueInfo* league = _context->league ? _context->league() : nullptr;
    if (!league || !league->leagueRankData)
        return;
    // These are copies, because the rank move reorders _members while the league's own list must
    // keep the true order.
    _members = league->leagueRankData->rankInfo;
    _rewards = league->leagueRankData->rewardInfo;
    // The room's tier is taken from its first member, or 0 for an empty room. The clamp to 0 to 5
    // keeps it a valid index for the six tier pictures and arrow heights.
    const int32_t t = _members.empty() ? 0 : std::clamp(_members.front().league_type, 0, 5);
    tierImage1->sprite = LeagueMemberRow::TierSprite(t);
    tierImage2->sprite = LeagueMemberRow::TierSprite(t);
    // SetTierImage reads myLeagueType back from the league, so it has to be stored before that
    // call.
    league->myLeagueType = t;

    titleText->set_text(LocalizationText::GetText("League_Info_Title"));
    buttonText->set_text(LocalizationText::GetText("Common_Button_Continue"));
    titleTierInfo->set_text(LocalizationText::GetText("League_Your_Tier"));

    scrollView->SetTotalCount(static_cast<int32_t>(_members.size()));
    HelpObject->SetText();
    HelpObject->CloseHelp();
    SetTierImage();

    // The index is found in the league's list but is also right for _members, which at this point
    // still has the same order.
    myInfoIndex = GetMyInfo();
    _playerShownAt = myInfoIndex;
    // A player who is not in the room gets no move and no pinned row; CoTimer then only shows the
    // time left.
    if (myInfoIndex == -1) {
        isNeedToGo = false;
    } else {
        myLeagueInfo->onUpdateItem(myInfoIndex);
        const int32_t count = static_cast<int32_t>(_members.size());
        // A rank last shown in a bigger room (the room shrank, or the rank is of another league)
        // starts the move from the room's last rank.
        const int32_t last = std::min(league->myLank, count);
        const int32_t now = myInfoIndex + 1;
        // A stored rank of 0 means none was shown yet, as PopupLeagueReward leaves it after a
        // result. The present rank is then stored without a move.
        if (last <= 0 || last == now) {
            isNeedToGo = false;
            league->myLank = now;
        } else {
            isNeedToGo = true;
            _moveFrom = last;
            diffExRank = LeagueViewRules::DiffExRank(last, myInfoIndex);
            // A smaller rank number is a better place, so now < last means upward.
            ShowUpFX(now < last);
        }
    }
    StartCoroutine(CoTimer());

    if (_context->takeJoinAppevent && _context->takeJoinAppevent() && myInfoIndex != -1 &&
        _context->reportAttend) {
        const LeagueRankMemberData& me = _members[myInfoIndex];
        _context->reportAttend(me.league_type, static_cast<int32_t>(_members.size()), me.league_point,
                               myInfoIndex + 1);
    }
}

// Searches the league's own list, not _members, so the result is the true place even while the
// list shows the player at the old rank.
int32_t PopupLeagueRanking::GetMyInfo() const {
    LeagueInfo* league = _context->league ? _context->league() : nullptr;
    if (!league || !league->leagueRankData)
        return -1;
    return LeagueViewRules::FindPlayerIndex(league->leagueRankData->rankInfo,
                                            _context->playerId ? _context->playerId() : "");
}

// Places the arrow, greys the locked tiers and picks the animation for the player's tier from the
// "leagueFX" preference, which PopupLeagueReward sets to the last league's move.
void PopupLeagueRanking::SetTierImage() {
    LeagueInfo* league = _context->league ? _context->league() : nullptr;
    if (!league)
        return;
    const int32_t m = league->myLeagueType;
    if (m < 0 || m >= 6)
        return;
    const int32_t fx = engine::Preferences::Shared().GetInt("leagueFX");
    if (engine::RectTransform* arrow = engine::RectTransform::Get(ArrowObjec->gameObject()))
        arrow->set_anchoredPosition({-720 + kArrowX + 20, arrowYPos[m]});
    const int32_t maxGrade = league->GetLeagueMaxGrade();
    // Ignores an index outside the column, so a caller may ask for the tier above the top one.
    auto trigger = [this](int32_t i, const char* name) {
        if (i >= 0 && i < static_cast<int32_t>(TierAnimation.size()) && TierAnimation[i])
            TierAnimation[i]->SetTrigger(name);
    };
    for (int32_t i = 0; i < 6; ++i) {
        // Tiers count from 0 and the grade from 1: with maxGrade 4, tiers 0 to 3 are open and
        // tiers 4 and 5 are locked.
        const bool locked = i + 1 > maxGrade;
        TierRockObject[i]->SetActive(locked);
        TierImage[i]->color = locked ? kGrey : engine::Color{1, 1, 1, 1};
        if (locked || i != m)
            continue;
        if (fx == 1) {
            trigger(i, "LeagueTier_Up");
        } else if (fx == -1) {
            // After a move down, the tier just left is the one above, so it is switched off while
            // the player's own is switched on. For i = 5 the second trigger asks for index 6 and
            // does nothing.
            trigger(i, "LeagueTier_On");
            trigger(i + 1, "LeagueTier_Off");
        } else {
            trigger(i, "LeagueTier_IdleB");
        }
    }
}

// The list calls this whenever it gives a row object a new index. Visibility is set both ways on
// each call, because a recycled row may have been hidden for the player earlier.
void PopupLeagueRanking::ShowItem(engine::GameObject& row, int32_t index) {
    auto* item = row.GetComponent<LeagueRankingItem>();
    if (!item)
        return;
    item->onUpdateItem(index);
    // While the player's row travels, the row under its way stays empty.
    item->SetVisible(!(isShowFx && index == _playerShownAt));
}

// Takes the player's member out and puts it back at index, so the others keep their order and
// close up by one. Moving from 9 to 3 shifts the members at 3 to 8 down one place. An index
// outside the room, or the present one, changes nothing.
void PopupLeagueRanking::MovePlayerTo(int32_t index) {
    if (_playerShownAt < 0 || index < 0 || index >= static_cast<int32_t>(_members.size()) ||
        index == _playerShownAt)
        return;
    // Has to be a copy: a reference into the vector would not survive the erase.
    LeagueRankMemberData me = _members[_playerShownAt];
    _members.erase(_members.begin() + _playerShownAt);
    _members.insert(_members.begin() + index, me);
    _playerShownAt = index;
}

// Looks through the active row objects only, so it returns null when the player's place is
// scrolled too far away to have one. Index and id must both match, which rules out a row still
// filled from an earlier order.
LeagueRankingItem* PopupLeagueRanking::RowShowingPlayer() {
    const std::string me = _context->playerId ? _context->playerId() : "";
    for (const auto& ref : scrollView->rows) {
        engine::GameObject* row = ref.Get();
        if (!row || !row->activeSelf())
            continue;
        auto* item = row->GetComponent<LeagueRankingItem>();
        if (item && item->_index == _playerShownAt && LeagueViewRules::IsPlayer(item->_tvuid, me))
            return item;
    }
    return nullptr;
}

// Begins the move. isShowFx must be set before the refresh, since ShowItem leaves the player's row
// empty only while it is true. The increased _moveCount tells this move's watchdog from one left
// over from an earlier move.
void PopupLeagueRanking::ShowUpFX(bool isUp) {
    MovePlayerTo(_moveFrom - 1);
    isShowFx = true;
    scrollView->Refresh();
    const uint32_t move = ++_moveCount;
    StartCoroutine(SetContentRect(isUp));
    StartCoroutine(MoveWatchdog(move));
}

// Runs the move in stages: scroll to the old rank, lay the travelling row over it, scroll to the
// new rank while the number counts, then glide onto the new place. After each wait isShowFx is
// tested again, because the watchdog may have ended the move meanwhile.
engine::Routine PopupLeagueRanking::SetContentRect(bool isUp) {
    const int32_t last = _moveFrom;
    co_await engine::NextFrame();
    if (!isShowFx)
        co_return;
    // Puts the old rank on the bottom line of the six visible rows: rank 10 gives (10 - 6) * 108.5
    // = 434. Ranks 1 to 6 need no scrolling, and the end of the list limits the rest.
    scrollView->SetScrollY(std::min(last > 6 ? (last - 6) * kRowPitch : 0.f, scrollView->MaxScrollY()));
    co_await engine::NextFrame();
    if (!isShowFx)
        co_return;
    LeagueRankingItem* travel = myLeagueInfoForShow.Get();
    travel->gameObject()->SetActive(true);
    travel->onUpdateItem(last - 1);
    LeagueRankingItem* from = RowShowingPlayer();
    if (!from) {
        FinishRankMove();
        co_return;
    }
    // World positions are used because the travelling row hangs on the panel and the list's row on
    // the scrolled content, so their local coordinates differ.
    travel->transform()->set_position(from->transform()->position());
    co_await engine::WaitForSeconds(0.5f);
    if (!isShowFx)
        co_return;

    diffExRank = std::min(diffExRank, LeagueViewRules::kMaxDiffExRank);
    // A tenth of a second for each counted rank: a difference of 4 scrolls for 0.4 s, and the cap
    // of 15 for 1.5 s. The number's count is given half a second more.
    const float duration = static_cast<float>(diffExRank) * 0.1f;
    // Started on the travelling row itself, so that StopAllCoroutines in FinishRankMove ends the
    // count without touching this routine or the timer.
    travel->StartCoroutine(isUp ? travel->ShowRankFX(last - 1, myInfoIndex, duration + 0.5f)
                                : travel->ShowRankFXDown(last - 1, myInfoIndex, duration + 0.5f));
    bool moved = true;
    auto scrollTo = [this, duration](float y) {
        engine::Tweens::To([this] { return scrollView->ScrollY(); },
                           [this](float v) { scrollView->SetScrollY(v); },
                           std::min(y, scrollView->MaxScrollY()), duration)
            .SetTarget(this);
    };
    // A new rank beyond the first six ends on the bottom line too: index 8 scrolls to (8 - 5) *
    // 108.5 = 325.5. If only the old rank was beyond them, the list returns to the top; otherwise
    // nothing scrolls.
    if (myInfoIndex >= 6) {
        scrollTo((myInfoIndex - 5) * kRowPitch);
        // The extra 0.1 s lets the scroll finish before the landing row's position is read.
        co_await engine::WaitForSeconds(duration + 0.1f);
    } else if (last >= 7) {
        scrollTo(0);
        co_await engine::WaitForSeconds(duration + 0.1f);
    } else {
        moved = false;
        co_await engine::WaitForSeconds(0.1f);
    }
    if (!isShowFx)
        co_return;

    // The player now takes the new place in the shown order while isShowFx is still true, so the
    // refresh keeps the landing row empty until the travelling row arrives.
    MovePlayerTo(myInfoIndex);
    scrollView->Refresh();
    LeagueRankingItem* to = RowShowingPlayer();
    if (!to) {
        FinishRankMove();
        co_return;
    }
    const float travelTime = isUp && !moved ? 1.f : 0.5f;
    // The tween belongs to the travelling row's transform, so its callback holds the popup weakly
    // and does nothing if the popup is gone by then.
    engine::WeakRef<PopupLeagueRanking> self(this);
    engine::Tweens::Move(travel->transform(), to->transform()->position(), travelTime).OnComplete([self] {
        if (PopupLeagueRanking* popup = self.Get())
            popup->FinishRankMove();
    });
}

engine::Routine PopupLeagueRanking::MoveWatchdog(uint32_t move) {
    // Real time passes even when game time is stopped. The longest regular move takes about 0.5 +
    // 1.6 + 0.5 = 2.6 s, well inside the 6 s allowed.
    co_await engine::WaitForSecondsRealtime(kMoveWatchdogSeconds);
    if (isShowFx && move == _moveCount) {
        myLog.LogWarning("The rank move did not end by itself; ended by its watchdog");
        FinishRankMove();
    }
}

// Ends the move from whatever stage it has reached. A second call finds both flags cleared and
// returns, so the tween's callback and the watchdog cannot both finish the same move.
void PopupLeagueRanking::FinishRankMove() {
    if (!isShowFx && !isNeedToGo)
        return;
    if (LeagueRankingItem* travel = myLeagueInfoForShow.Get()) {
        engine::Tweens::KillByTarget(travel->transform());
        travel->StopAllCoroutines();
        travel->gameObject()->SetActive(false);
    }
    // Needed when the move ends before its landing stage; after that stage the player already
    // stands there and the call changes nothing.
    MovePlayerTo(myInfoIndex);
    // Cleared before the refresh, so that ShowItem makes the player's row visible again.
    isShowFx = false;
    isNeedToGo = false;
    scrollView->Refresh();
    // The new rank is stored only here for a move, so a popup destroyed midway leaves the old rank
    // and the move is played again next time.
    if (LeagueInfo* league = _context->league ? _context->league() : nullptr)
        league->myLank = myInfoIndex + 1;
}

bool PopupLeagueRanking::CheckMyList() {
    LeagueRankingItem* mine = RowShowingPlayer();
    // Within half a row of the edges counts as in view.
    return mine && scrollView->IsRowInView(mine->gameObject(), kRowPitch / 2);
}

// Tells on which side the player lies once CheckMyList has failed. With the player at index 20,
// rows showing 0 to 7 give true, so the pinned row goes to the bottom edge; rows showing 25 to 32
// give false, so it goes to the top.
bool PopupLeagueRanking::CheckMyListForUp() {
    for (const auto& ref : scrollView->rows) {
        engine::GameObject* row = ref.Get();
        if (!row || !row->activeSelf())
            continue;
        if (auto* item = row->GetComponent<LeagueRankingItem>();
            item && item->_index >= 0 && item->_index < myInfoIndex)
            return true;
    }
    return false;
}

// The y value counts from the view's centre: with the centre at (120, 0), kPinnedBelowY places the
// row at (120, -266).
void PopupLeagueRanking::PlacePinned(LeagueRankingItem* item, float y) {
    if (engine::RectTransform* rt = engine::RectTransform::Get(item->gameObject()))
        rt->set_anchoredPosition({_viewCenter.x, _viewCenter.y + y});
}

engine::Routine PopupLeagueRanking::CoTimer() {
    while (true) {
        // isNeedToGo keeps the pinned row away during the rank move, when the travelling copy
        // already shows the player.
        if (!isNeedToGo && myInfoIndex != -1) {
            LeagueRankingItem* pinned = myLeagueInfo.Get();
            if (CheckMyList()) {
                pinned->gameObject()->SetActive(false);
            } else if (!pinned->gameObject()->activeSelf()) {
                PlacePinned(pinned, CheckMyListForUp() ? kPinnedBelowY : kPinnedAboveY);
                pinned->gameObject()->SetActive(true);
                pinned->onUpdateItem(myInfoIndex);
            }
        }
        LeagueInfo* league = _context->league ? _context->league() : nullptr;
        // Without a league the time left counts as 0, so the time-over text appears and the loop
        // ends.
        const int32_t s = league ? league->GetLeagueRemainSeconds() : 0;
        timeText->set_text(VexaFramework::GlobalFunctions::GetTimeString(s));
        if (s == 0) {
            timeText->set_text(LocalizationText::GetText("League_Icon_Timeover"));
            co_return;
        }
        co_await engine::WaitForSeconds(1);
    }
}

// The test comes before the flag is set, because Close would refuse during the move and the flag
// would then wrongly survive until a later close.
void PopupLeagueRanking::OnClickContinue() {
    if (isShowFx)
        return;
    isShowLevelStartPopup = true;
    Close();
}

void PopupLeagueRanking::ClickTierImage() {
    if (isShowFx)
        return;
    // This flag lives on the league, not on the popup; OnPopupClosed reads it to open the tier
    // popup instead of going on to a level.
    if (LeagueInfo* league = _context->league ? _context->league() : nullptr)
        league->isClickTierInfo = true;
    Close();
}

void PopupLeagueRanking::ClickLeagueInfoButton() {
    HelpObject->OpenHelp();
}

void PopupLeagueRanking::Close() {
    if (isShowFx) {
        // A back-key press that was refused has used up the popup's back action: put it back, so
        // that the key closes the popup once the move has ended.
        RegisterCloseButtonEvent(CloseAction(static_cast<PopupBase*>(this), &PopupBase::Close));
        return;
    }
    DefaultPopup::Close();
}

void PopupLeagueRanking::OnPopupClosed() {
    DefaultPopup::OnPopupClosed();
    LeagueInfo* league = _context->league ? _context->league() : nullptr;
    // This way out returns early, so "leagueFX" keeps its value and no level start popup follows.
    if (league && league->isClickTierInfo) {
        if (_context->showPopup)
            _context->showPopup("PopUpLeagueTier");
        return;
    }
    engine::Preferences::Shared().SetInt("leagueFX", 0);
    // Only the continue button sets this flag, so a plain close ends here.
    if (!isShowLevelStartPopup)
        return;
    if (_context->clearAllPopups)
        _context->clearAllPopups();
    if (_context->canStartLevel && _context->canStartLevel() && _context->showLevelStartPopup)
        _context->showLevelStartPopup();
}
