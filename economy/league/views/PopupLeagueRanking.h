#pragma once
// The ranking popup of the running league: the room's members in rank order in a recycling list
// (rank, picture, name, the tier each would reach now, points, the reward box of the top ten), the
// column of tiers with an arrow at the player's, the time left, and the player's own row pinned at
// the top or bottom edge while it is scrolled out of view. When the player's rank changed since
// the popup last showed it, the player's row starts at the old rank and travels to the new one
// while its number counts; the popup refuses to close during that move. The move always ends: a
// rank last shown beyond the room is taken as the room's last rank, a move that finds no row to
// land on ends at once, and a watchdog ends any move still running after kMoveWatchdogSeconds
// (a tween killed from outside, a stalled clock), so the close lock never holds for good.
//
// Library slot "PopUpLeagueRank"; it reads the ranking stored in the current league.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "economy/league/views/LeagueRankingItem.h"
#include "economy/league/views/LeagueViewContext.h"
#include "economy/league/views/RecyclingScrollList.h"
#include "engine/core/Routine.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/popups/DefaultPopup.h"
#include "framework/util/PartRef.h"
#include "net/LiveEventRecords.h"

class PopupLeagueHelp;

class PopupLeagueRanking : public DefaultPopup {
public:
    static constexpr const char* NAME = "PopUpLeagueRank";
    static constexpr float kRowPitch = 108.5f;
    static constexpr int32_t kRowObjects = 8;
    static constexpr float kViewHeight = 651;
    // Where the pinned row stands when the player is below or above the view.
    static constexpr float kPinnedBelowY = -266;
    static constexpr float kPinnedAboveY = 286;
    static constexpr float kMoveWatchdogSeconds = 6;
    // The arrow's height at each tier of the column, tier 0 first.
    static constexpr std::array<float, 6> arrowYPos{-277, -178, -69, 49, 166, 283};
    static constexpr float kArrowX = -150;

    static void RegisterTemplate();
    // Makes the popup's parts on `root` with the views' context.
    static PopupLeagueRanking* Build(engine::GameObject& root, std::shared_ptr<LeagueViewContext> context);

    void PopupCreated() override;
    // Refused while the rank move runs.
    void Close() override;
    void OnPopupClosed() override;
    void OnClickContinue();
    void ClickTierImage();
    void ClickLeagueInfoButton();
    void SetTierImage();
    // The index of the first member that is the player, -1 when absent.
    int32_t GetMyInfo() const;
    void ShowUpFX(bool isUp);
    // The player's row is in view.
    bool CheckMyList();
    // A row in view shows a member ranked above the player (the player is below the view).
    bool CheckMyListForUp();

    // The ranking as the list shows it (the rank move shows the player at the old rank first).
    const std::vector<VexaFramework::Network::LeagueRankMemberData>& members() const { return _members; }
    const std::vector<VexaFramework::Network::LeagueRewardInfo>& rewards() const { return _rewards; }
    const LeagueViewContext& context() const { return *_context; }
    // The row object that shows the player now, if any.
    LeagueRankingItem* RowShowingPlayer();
    RecyclingScrollList* list() const { return scrollView.Get(); }

    VexaFramework::PartRef<engine::Text> titleText, buttonText, timeText, titleTierInfo;
    VexaFramework::PartRef<RecyclingScrollList> scrollView;
    VexaFramework::PartRef<PopupLeagueHelp> HelpObject;
    VexaFramework::PartRef<LeagueRankingItem> myLeagueInfo;
    VexaFramework::PartRef<LeagueRankingItem> myLeagueInfoForShow;
    VexaFramework::PartRef<engine::Image> tierImage1, tierImage2;
    VexaFramework::PartRef<engine::Image> ArrowObjec;
    std::array<VexaFramework::PartRef<engine::GameObject>, 6> TierRockObject;
    std::array<VexaFramework::PartRef<engine::Image>, 6> TierImage;
    std::array<VexaFramework::PartRef<engine::Animator>, 6> TierAnimation;

    bool isNeedToGo = true;
    int32_t myInfoIndex = -1;
    int32_t diffExRank = 0;
    bool isShowFx = false;
    bool isShowLevelStartPopup = false;

private:
    void Setup();
    engine::Routine CoTimer();
    // The rank move, upward (SetContentRect) or downward (SetContentRectDown).
    engine::Routine SetContentRect(bool isUp);
    engine::Routine MoveWatchdog(uint32_t move);
    void FinishRankMove();
    // Moves the player's member in the shown order to `index`.
    void MovePlayerTo(int32_t index);
    void ShowItem(engine::GameObject& row, int32_t index);
    void PlacePinned(LeagueRankingItem* item, float y);

    std::shared_ptr<LeagueViewContext> _context;
    std::vector<VexaFramework::Network::LeagueRankMemberData> _members;
    std::vector<VexaFramework::Network::LeagueRewardInfo> _rewards;
    // Where the player's member stands in the shown order now.
    int32_t _playerShownAt = -1;
    // The rank the move starts from (the last shown, within the room).
    int32_t _moveFrom = 0;
    uint32_t _moveCount = 0;
    engine::Vector3 _viewCenter{};

    friend class PopupLeagueRankingTestAccess;
};
