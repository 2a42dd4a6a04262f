// The league's ranking popup, result popup and reward box as the player meets them, each made
// with a context of the test's own: the ranking with the player first, last or absent, the rank
// move that always ends (and a watchdog that ends a stalled one), the result rows and the event,
// the reward box that grants on any close but the claim, and the icons flown for the places that
// hold a reward.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data/bundles/LocalizationText.h"
#include "economy/league/LeagueInfo.h"
#include "economy/league/views/LeagueRewardFx.h"
#include "economy/league/views/LeagueViewContext.h"
#include "economy/league/views/LeagueViewRules.h"
#include "economy/league/views/PopupLeagueRanking.h"
#include "economy/league/views/PopupLeagueReward.h"
#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/io/Audio.h"
#include "engine/io/Preferences.h"
#include "engine/render/Tweens.h"
#include "framework/popups/BackButtonHandler.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"

namespace {

using VexaFramework::Network::LeagueInfoData;
using VexaFramework::Network::LeagueRankData;
using VexaFramework::Network::LeagueRankMemberData;
using VexaFramework::Network::LeagueRewardData;
using VexaFramework::Network::LeagueRewardInfo;
using VexaFramework::Network::LeagueRewardListData;
using VexaFramework::Popup::PopupManager;

constexpr const char* kPlayer = "1000007";
// The same id as above in the form the rank rows carry. Change both together, or the player is no
// longer found in any room.
constexpr int32_t kPlayerId = 1000007;

// A room of `count` members in rank order, the player at `playerIndex` (-1: absent).
LeagueRankData Room(int32_t count, int32_t playerIndex) {
    // Points fall by 10 per place, so the order of the list is the order of the ranks. The other
    // members' ids start at 2000000 and cannot meet the player's. An index of -1 matches no place
    // and leaves the player out.
    LeagueRankData room{.success = true};
    for (int32_t i = 0; i < count; ++i) {
        room.rankInfo.push_back({.league_type = 2,
                                 .tv_uid = i == playerIndex ? kPlayerId : 2000000 + i,
                                 .league_point = 500 - 10 * i,
                                 .user_name = i == playerIndex ? "Me" : "Bot" + std::to_string(i)});
    }
    // Ten reward entries whatever the size of the room, with the types going round 1, 2, 3.
    for (int32_t i = 0; i < 10; ++i) room.rewardInfo.push_back({.rank = i + 1, .reward_type = 1 + i % 3});
    return room;
}

// The popups reach the outside only through the context. Its callbacks count or record what they
// are asked, so a test can tell what a popup did without a server, a player record or other
// popups.
class LeagueViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Audio::Reset();
        engine::Input::Reset();
        world.MakeCurrent();
        BackButtonHandler::ClearQuittingForNewRun();
        // Preferences outlive a single test, so a value stored by one would otherwise be found by
        // the next.
        engine::Preferences::Shared().DeleteAll();
        LocalizationText::Init();
        PopupManager::Instance()->ClearAll();
        VexaFramework::Popup::PopupLibrary::Build();
        BackButtonHandler::Instance()->StartBackButtonEvent();
        league = std::make_unique<LeagueInfo>(LeagueInfoData{.remain_time = 3600, .joined = true});
        context = std::make_shared<LeagueViewContext>();
        context->league = [this] { return league.get(); };
        context->playerId = [] { return std::string(kPlayer); };
        // Hands out the flag and clears it in one go, so a second asking gets false until a test
        // sets it again.
        context->takeJoinAppevent = [this] { return std::exchange(joinAppevent, false); };
        context->showPopup = [this](const std::string& slot) { shown.push_back(slot); };
        context->clearAllPopups = [this] { ++clears; };
        context->canStartLevel = [] { return true; };
        context->showLevelStartPopup = [this] { ++levelStarts; };
        // Counts the grant without giving anything, so these tests show how often a reward is
        // asked for and not what it contains.
        context->grantReward = [this] {
            ++grants;
            return true;
        };
        context->showItemFX = [this](const std::vector<engine::Vector3>& positions,
                                     const std::vector<std::string>& pictures,
                                     const std::vector<bool>& isLife) {
            flights.push_back({positions, pictures, isLife});
        };
        context->reportAttend = [this](int32_t type, int32_t members, int32_t point, int32_t rank) {
            attends.push_back({type, members, point, rank});
        };
        context->reportReward = [this](int32_t result, int32_t rank, const std::string& text) {
            rewardEvents.push_back({result, rank, text});
        };
        // The templates keep their own shared copy, so the context does not depend on the
        // fixture's pointer. It has to be complete before the first popup is shown, since each
        // template hands it to the popup it builds.
        auto ctx = context;
        engine::World::RegisterTemplate(
            "TestLeagueRank", [ctx](engine::GameObject& root) { PopupLeagueRanking::Build(root, ctx); });
        engine::World::RegisterTemplate(
            "TestLeagueReward", [ctx](engine::GameObject& root) { PopupLeagueReward::Build(root, ctx); });
        engine::World::RegisterTemplate(
            "TestLeagueRewardFX", [ctx](engine::GameObject& root) { LeagueRewardFx::Build(root, ctx); });
    }
    // The extra frame lets the closed popups finish while the world and the counters they report
    // to still exist.
    void TearDown() override {
        PopupManager::Instance()->ClearAll();
        Step();
    }

    // Input is begun anew in each frame before the world steps, so a key pushed for the first
    // frame is seen there and is not pressed again in the later ones.
    void Step(int frames = 1, bool back = false) {
        for (int i = 0; i < frames; ++i) {
            engine::Input::BeginFrame();
            if (back && i == 0) {
                engine::Input::PushKey(engine::KeyCode::Escape, true);
                engine::Input::PushKey(engine::KeyCode::Escape, false);
            }
            world.StepFrame(1.0 / 60.0);
        }
    }
    // Turns seconds into whole frames, rounded up and at least one: 0.7 gives 42 and 1.75 gives
    // 105. The small amount taken off keeps a rounding error just above a whole number from adding
    // a frame.
    void Run(float seconds) { Step(std::max(1, static_cast<int>(std::ceil(seconds * 60 - 1e-3)))); }

    // Returns the popup after 0.7 seconds, when it has come in. Pass false to look at the state
    // before the first frame.
    template <class P>
    P* Show(const char* name, bool playIn = true) {
        P* popup = PopupManager::Instance()->ShowPopup<P>(name, false, false, false, nullptr, true);
        if (playIn)
            Run(0.7f);
        return popup;
    }
    // The ranking as it opens (its rank move has not started moving yet).
    PopupLeagueRanking* ShowRanking(LeagueRankData room) {
        // The room has to be in place before the popup is shown, because the popup reads it while
        // opening. The same holds for the last rank, which the tests set before calling this.
        league->leagueRankData = std::move(room);
        return Show<PopupLeagueRanking>("TestLeagueRank", false);
    }
    // Compares the address with the current popup and does not look into it, so it can be asked
    // after the popup has closed.
    bool IsOpen(const engine::Component* popup) const {
        return PopupManager::Instance()->currentPopup() == popup;
    }
    // The ids in the order the list shows them, so the entry at index i stands at rank i + 1.
    static std::vector<int32_t> ShownIds(const PopupLeagueRanking& popup) {
        std::vector<int32_t> ids;
        for (const auto& m : popup.members()) ids.push_back(m.tv_uid);
        return ids;
    }

    // One call to fly icons. The three lists run in parallel: the same index is the same icon.
    struct Flight {
        std::vector<engine::Vector3> positions;
        std::vector<std::string> pictures;
        std::vector<bool> isLife;
    };
    struct Attend {
        int32_t type, members, point, rank;
    };
    struct RewardEvent {
        int32_t result, rank;
        std::string text;
    };

    // The world takes the clock's address, so the clock is declared first: it is made before the
    // world and destroyed after it.
    engine::ManualClock clock;
    engine::World world{&clock};
    std::unique_ptr<LeagueInfo> league;
    std::shared_ptr<LeagueViewContext> context;
    bool joinAppevent = false;
    std::vector<std::string> shown;
    int clears = 0, levelStarts = 0, grants = 0;
    std::vector<Flight> flights;
    std::vector<Attend> attends;
    std::vector<RewardEvent> rewardEvents;
};

TEST(LeagueViewRulesTest, PicturesNamesAndRewardTextsOfTheRows) {
    struct Case {
        int32_t userPic, tvUid;
        const char* sprite;
    };
    // Sprite numbers start at 1, so picture 3 is profile_pic4, and 42 is cut to the tenth. Any
    // negative number takes the id's last digit, with 0 meaning ten: 1230 gives 10. That includes
    // -7, which the profile popup's own mark treats as 0 instead.
    for (const Case& c : std::initializer_list<Case>{{-1, 1230, "profile_pic10"},
                                                     {-1, 1237, "profile_pic7"},
                                                     {-7, 1234, "profile_pic4"},
                                                     {3, 1230, "profile_pic4"},
                                                     {9, 1230, "profile_pic10"},
                                                     {42, 1230, "profile_pic10"}}) {
        SCOPED_TRACE(c.sprite);
        EXPECT_EQ(LeagueViewRules::ProfileSpriteName(c.userPic, c.tvUid), c.sprite);
    }
    // The player's row is the decimal id; a member sharing the player's name is not the player.
    EXPECT_TRUE(LeagueViewRules::IsPlayer(kPlayerId, kPlayer));
    // Without a player id no row is the player's.
    EXPECT_FALSE(LeagueViewRules::IsPlayer(kPlayerId, ""));
    EXPECT_FALSE(LeagueViewRules::IsPlayer(1000070, kPlayer));
    // Only digits reach the picture download (a path never does).
    EXPECT_TRUE(LeagueViewRules::IsPictureId("10203040"));
    EXPECT_FALSE(LeagueViewRules::IsPictureId("../../cacheUserInfo.dat"));
    // Tier pictures stay within the six tiers at both ends.
    EXPECT_EQ(LeagueViewRules::TierPictureIndex(5, 1), 5);
    // Moves are added to the tier and then cut at the ends: 5 up stays 5, 0 down stays 0, and 2
    // down is 1.
    EXPECT_EQ(LeagueViewRules::TierPictureIndex(0, -1), 0);
    EXPECT_EQ(LeagueViewRules::TierPictureIndex(2, -1), 1);
    // Id 19 counts seconds. From an hour on only whole hours are shown, so 5400 seconds read 1h;
    // below that it is minutes. Id 18 is a plain count.
    EXPECT_EQ(LeagueViewRules::RewardCountText(19, 5400), "1h");
    EXPECT_EQ(LeagueViewRules::RewardCountText(19, 1800), "30m");
    EXPECT_EQ(LeagueViewRules::RewardCountText(18, 2), "x2");

    // The summary gives times in minutes, so 7200 seconds become 120, and each entry ends with a
    // comma.
    LeagueRewardInfo hammersAndTime{.reward_1 = 2, .reward_2 = 19, .reward_1_num = 2, .reward_2_num = 7200};
    EXPECT_EQ(LeagueViewRules::SummarizeReward(&hammersAndTime).text, "Hammer+2,UnlimitLife+120,");
    LeagueRewardInfo coinsOnly{.reward_1 = 1000, .reward_1_num = 500};
    const auto coins = LeagueViewRules::SummarizeReward(&coinsOnly);
    // Coins make it a reward but have no entry of their own in the text, which is why the text
    // stays at N/A.
    EXPECT_TRUE(coins.isReward);
    EXPECT_EQ(coins.text, "N/A");
    EXPECT_FALSE(LeagueViewRules::SummarizeReward(nullptr).isReward);
    // An id counts as a reward only together with a count above 0.
    const LeagueRewardInfo idsWithoutCounts{.reward_1 = 2, .reward_2 = 18};
    EXPECT_FALSE(LeagueViewRules::SummarizeReward(&idsWithoutCounts).isReward);
}

// Three rooms of twelve: first needs no pinned row because the player's row is in view, last gets
// one at the bottom edge, and absent has nobody to pin.
TEST_F(LeagueViewsTest, TheRankingWithThePlayerFirstLastOrAbsent) {
    struct Case {
        const char* name;
        int32_t playerIndex;
        bool pinnedShown;
        float pinnedY;
    };
    for (const Case& c : std::initializer_list<Case>{{"first", 0, false, 0},
                                                     {"last", 11, true, PopupLeagueRanking::kPinnedBelowY},
                                                     {"absent", -1, false, 0}}) {
        SCOPED_TRACE(c.name);
        // A last rank of 0 means that none was shown yet, so the popup opens without a move. It is
        // set again in each case because the opening stores the new rank.
        league->myLank = 0;
        joinAppevent = true;
        attends.clear();
        PopupLeagueRanking* popup = ShowRanking(Room(12, c.playerIndex));
        ASSERT_NE(popup, nullptr);
        Run(1.1f);
        EXPECT_EQ(popup->myInfoIndex, c.playerIndex);
        EXPECT_FALSE(popup->isShowFx) << "a first opening shows no move";
        // The index is -1 for an absent player, so the stored rank becomes 0 and the next opening
        // shows no move either.
        EXPECT_EQ(league->myLank, c.playerIndex + 1);
        EXPECT_EQ(league->myLeagueType, 2);
        EXPECT_EQ(popup->myLeagueInfo->gameObject()->activeSelf(), c.pinnedShown);
        if (c.pinnedShown) {
            EXPECT_EQ(popup->myLeagueInfo->_tvuid, kPlayerId);
            EXPECT_NEAR(engine::RectTransform::Get(popup->myLeagueInfo->gameObject())->anchoredPosition().y,
                        c.pinnedY, 1);
        }
        // The attendance event goes out once, with the player's rank, and only when the player is there.
        ASSERT_EQ(attends.size(), c.playerIndex >= 0 ? 1u : 0u);
        if (!attends.empty()) {
            EXPECT_EQ(attends[0].rank, c.playerIndex + 1);
            EXPECT_EQ(attends[0].members, 12);
        }
        // The flag is taken even for the absent player, for whom no event goes out, so the event
        // does not come later at another opening.
        EXPECT_FALSE(joinAppevent);
        // Rows: medals on the first three, numbers from 4, reward boxes for the top ten only.
        for (const auto& ref : popup->list()->rows) {
            // The list's row objects are not all in use: a reference may be empty and a row may be
            // inactive. What a row shows is given by its own index, not by its position in this
            // loop.
            auto* row = ref.Get() ? ref.Get()->GetComponent<LeagueRankingItem>() : nullptr;
            if (!row || !row->gameObject()->activeSelf())
                continue;
            EXPECT_EQ(row->RankeImage->gameObject()->activeSelf(), row->_index < 3);
            EXPECT_EQ(row->rewardButton->gameObject()->activeSelf(), row->_index < 10);
        }
        // Each case leaves the screen empty for the next one, which needs its own popup to be the
        // current one.
        popup->Close();
        Run(0.8f);
        EXPECT_FALSE(IsOpen(popup));
    }
    // Scrolled to the top, the last player's pinned row stands at the bottom edge until the list
    // is scrolled down to the player's row.
    PopupLeagueRanking* popup = ShowRanking(Room(12, 11));
    Run(1.1f);
    ASSERT_TRUE(popup->myLeagueInfo->gameObject()->activeSelf());
    popup->list()->SetScrollY(popup->list()->MaxScrollY());
    Run(1.1f);
    EXPECT_FALSE(popup->myLeagueInfo->gameObject()->activeSelf());
}

// The move starts with the player at the old rank and has to end in the true order of the room.
// Both directions and long distances are covered; the room of 25 leaves space for rank 20.
TEST_F(LeagueViewsTest, ARankMoveShowsTheOldRankLocksTheCloseAndEndsAtTheNewRank) {
    struct Case {
        const char* name;
        int32_t lastRank, nowIndex;
    };
    for (const Case& c : std::initializer_list<Case>{{"climbed from 8 to 3", 8, 2},
                                                     {"fell from 3 to 5", 3, 4},
                                                     {"climbed from 20 to 2 in a room of 25", 20, 1},
                                                     {"fell from 2 to 11", 2, 10}}) {
        SCOPED_TRACE(c.name);
        league->myLank = c.lastRank;
        PopupLeagueRanking* popup = ShowRanking(Room(25, c.nowIndex));
        ASSERT_TRUE(popup->isShowFx);
        EXPECT_EQ(ShownIds(*popup)[c.lastRank - 1], kPlayerId) << "the player starts at the old rank";
        // The popup has come in by now, so the refusals below come from the move and not from the
        // opening.
        Run(0.7f);
        popup->Close();
        popup->OnClickContinue();
        // The back key goes through the real input, while the two calls above stand for the
        // buttons. Half a second follows so that a close that had begun would show.
        Step(1, true);
        Step(30);
        EXPECT_TRUE(IsOpen(popup)) << "the move holds the popup against close, continue and the back key";
        Run(3.5f);
        EXPECT_FALSE(popup->isShowFx);
        EXPECT_EQ(league->myLank, c.nowIndex + 1);
        std::vector<int32_t> ranked;
        // The league's own data gives the order to expect, since the popup reorders the list it
        // shows for the move.
        for (const auto& m : league->leagueRankData->rankInfo) ranked.push_back(m.tv_uid);
        EXPECT_EQ(ShownIds(*popup), ranked) << "the list is back in rank order";
        EXPECT_EQ(ShownIds(*popup)[c.nowIndex], kPlayerId) << "and ends at its place";
        // The copy that travels is hidden and the player's own row is visible again, so the player
        // is seen once and not twice or not at all.
        EXPECT_FALSE(popup->myLeagueInfoForShow->gameObject()->activeSelf());
        LeagueRankingItem* mine = popup->RowShowingPlayer();
        ASSERT_NE(mine, nullptr);
        EXPECT_TRUE(mine->visible());
        Step(1, true);
        Run(0.8f);
        EXPECT_FALSE(IsOpen(popup)) << "the back key refused during the move closes it afterwards";
        // The continue pressed during the move is dropped, not remembered for later.
        EXPECT_EQ(levelStarts, 0);
    }
}

TEST_F(LeagueViewsTest, TheMoveEndsByItsWatchdogWhenItStallsOrTheRankIsStale) {
    // A rank last shown in a bigger room: the move starts at the room's last rank and ends.
    league->myLank = 30;
    // Rank 30 does not exist among twelve members. The move begins at rank 12 instead of reading
    // past the end of the list.
    PopupLeagueRanking* stale = ShowRanking(Room(12, 4));
    ASSERT_TRUE(stale->isShowFx);
    Run(4.f);
    EXPECT_FALSE(stale->isShowFx);
    EXPECT_EQ(league->myLank, 5);
    stale->OnClickContinue();
    Run(0.8f);
    EXPECT_FALSE(IsOpen(stale));
    // Continue clears the popups and leads on, where the plain close in the other tests does
    // neither.
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(levelStarts, 1) << "continue leads to the level start";

    // The row's travel killed from outside mid-way: without the watchdog the lock would hold.
    league->myLank = 9;
    PopupLeagueRanking* stalled = ShowRanking(Room(12, 1));
    ASSERT_TRUE(stalled->isShowFx);
    // 9 to 2: the list scrolls for 0.9 s from 0.53 s on, then the row travels for 0.5 s.
    Run(1.75f);
    // The scroll ends at 0.53 + 0.9 = 1.43 seconds and the travel at 1.93, so 1.75 lies within the
    // travel. If those times change, this check fails first and tells that the tweens would be
    // killed at the wrong moment.
    ASSERT_TRUE(engine::Tweens::IsTweening(stalled->myLeagueInfoForShow->transform()));
    // Nothing is left to finish the move once its tween is gone, so only the watchdog can lift the
    // lock.
    engine::Tweens::KillAll();
    Run(2.f);
    ASSERT_TRUE(stalled->isShowFx) << "the move is stalled";
    // A full watchdog time from here is enough, whenever in the move its count began.
    Run(PopupLeagueRanking::kMoveWatchdogSeconds);
    EXPECT_FALSE(stalled->isShowFx);
    EXPECT_EQ(league->myLank, 2);
    // The forced end leaves the same state as a normal one: rank stored, list in order, popup free
    // to close.
    EXPECT_EQ(ShownIds(*stalled)[1], kPlayerId);
    stalled->Close();
    Run(0.8f);
    EXPECT_FALSE(IsOpen(stalled));
}

TEST_F(LeagueViewsTest, TheResultShowsTheTopThreeAndThePlayerAndReportsTheResult) {
    struct Case {
        const char* name;
        int32_t members, playerIndex, move;
        bool withBundle;
        int32_t expectRank;
        const char* next;
    };
    for (const Case& c :
         std::initializer_list<Case>{{"rank 2 up with a reward", 10, 1, 1, true, 2, "PopUpLeagueRewardFX"},
                                     {"rank 7 down", 10, 6, -1, true, 7, "PopUpLeagueRewardFX"},
                                     {"two members, no reward", 2, 1, 0, false, 2, "PopUpLeagueTier"},
                                     {"absent", 5, -1, 0, true, 0, "PopUpLeagueTier"}}) {
        SCOPED_TRACE(c.name);
        shown.clear();
        rewardEvents.clear();
        // Rank 6, tier 3 and the stored 9 are values that none of the cases writes, so each check
        // below can tell a value that was written from one that was left alone.
        league->myLank = 6;
        league->myLeagueType = 3;
        engine::Preferences::Shared().SetInt("leagueFX", 9);
        LeagueRewardData result{.success = true};
        for (int32_t i = 0; i < c.members; ++i) {
            result.rankInfo.push_back({.league_type = 2,
                                       .tv_uid = i == c.playerIndex ? kPlayerId : 3000 + i,
                                       .league_point = 100 - i,
                                       .league_result = i == c.playerIndex ? c.move : 0});
            result.rewardInfo.push_back({.rank = i + 1, .reward_type = 1, .reward_1 = 2, .reward_1_num = 1});
        }
        // An absent player gets no bundle even where the case asks for one, so that case leads to
        // the tier popup like the one without a reward.
        if (c.withBundle && c.playerIndex >= 0)
            result.myRewardInfo = LeagueRewardInfo{.reward_type = 2, .reward_1 = 2, .reward_1_num = 2};
        league->leagueRewardData = result;
        auto* popup = Show<PopupLeagueReward>("TestLeagueReward");
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(league->myLank, 0) << "the next ranking shows no move";
        // With two members the third row is hidden instead of showing an empty place.
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(popup->leagueMembers[i]->gameObject()->activeSelf(), i < c.members);
        EXPECT_EQ(popup->leagueMemberMe->gameObject()->activeSelf(), c.playerIndex >= 0);
        if (c.playerIndex >= 0) {
            EXPECT_EQ(popup->leagueMemberMe->_tvuid, kPlayerId);
            EXPECT_EQ(popup->leagueMemberMe->upObject->activeSelf(), c.move == 1);
            EXPECT_EQ(popup->leagueMemberMe->downObject->activeSelf(), c.move == -1);
            EXPECT_EQ(league->myLeagueType, 2);
        } else {
            EXPECT_EQ(league->myLeagueType, 3) << "an absent player keeps the tier known before";
        }
        // The move is stored for the tier popup to be found there, replacing the 9, also when it
        // is 0.
        EXPECT_EQ(engine::Preferences::Shared().GetInt("leagueFX"), c.move);
        ASSERT_EQ(rewardEvents.size(), 1u);
        EXPECT_EQ(rewardEvents[0].result, c.move);
        EXPECT_EQ(rewardEvents[0].rank, c.expectRank);
        EXPECT_EQ(rewardEvents[0].text, c.withBundle && c.playerIndex >= 0 ? "Hammer+2," : "N/A");
        popup->CloseReward();
        Run(0.8f);
        // A reward leads to the box, and without one the way goes straight to the tiers.
        EXPECT_EQ(shown, std::vector<std::string>{c.next});
        EXPECT_EQ(grants, 0) << "the result popup leaves the grant to the box";
    }
}

// Whoever leaves the box without claiming must still get the reward, and whoever claims must not
// get it twice. In the claim case the box itself therefore grants nothing and hands the icons over
// to the flight.
TEST_F(LeagueViewsTest, TheRewardBoxGrantsOnEveryCloseButTheClaimWhichFliesTheIcons) {
    enum class Way { BackKey, CloseButton, SecondPress, ClearedAway };
    struct Case {
        const char* name;
        Way way;
        int boxGrants;
        size_t flights;
        bool tierPopup;
    };
    LeagueRewardData result{.success = true};
    result.myRewardInfo = LeagueRewardInfo{
        .reward_type = 1, .reward_1 = 2, .reward_2 = 18, .reward_1_num = 3, .reward_2_num = 1};
    league->leagueRewardData = result;
    for (const Case& c :
         std::initializer_list<Case>{{"back key", Way::BackKey, 1, 0, true},
                                     {"close button", Way::CloseButton, 1, 0, true},
                                     {"second press", Way::SecondPress, 0, 1, false},
                                     {"every popup cleared", Way::ClearedAway, 1, 0, false}}) {
        SCOPED_TRACE(c.name);
        grants = 0;
        flights.clear();
        shown.clear();
        auto* box = Show<LeagueRewardFx>("TestLeagueRewardFX");
        ASSERT_NE(box, nullptr);
        Run(3.2f);  // arrived, the button shows
        ASSERT_TRUE(box->ButtonObject->activeSelf());
        // The button has two meanings in turn: the first press opens the box and the next one
        // claims. The 2.6 seconds let the opening end before the second press.
        box->ClaimButton();  // opens
        Run(2.6f);
        switch (c.way) {
            case Way::BackKey:
                Step(1, true);
                break;
            case Way::CloseButton:
                box->Close();
                break;
            case Way::SecondPress:
                box->ClaimButton();
                box->ClaimButton();  // a third press changes nothing
                break;
            case Way::ClearedAway:
                // No close runs in the usual way here, so the grant has to come from the box being
                // taken away. The tier popup does not follow, since clearing means that nothing
                // more is to be shown.
                PopupManager::Instance()->ClearAll();
                break;
        }
        Run(0.8f);
        EXPECT_FALSE(IsOpen(box));
        EXPECT_EQ(grants, c.boxGrants);
        EXPECT_EQ(flights.size(), c.flights);
        // The empty list is checked first because back() on an empty vector is undefined.
        EXPECT_EQ(!shown.empty() && shown.back() == "PopUpLeagueTier", c.tierPopup);
    }

    // A result popup taken away before it closed grants the reward too.
    grants = 0;
    // The result popup needs a room with the player in it to be shown. The league holds a copy, so
    // the changed result is handed over again.
    result.rankInfo.push_back({.tv_uid = kPlayerId});
    league->leagueRewardData = result;
    Show<PopupLeagueReward>("TestLeagueReward");
    PopupManager::Instance()->ClearAll();
    // The frames let the removal take place, and the grant comes with it.
    Step(2);
    EXPECT_EQ(grants, 1);
}

// Flying the first three places would show the empty places 2 and 4 and miss place 6. The icons
// must start from the places that are really filled.
TEST_F(LeagueViewsTest, TheClaimFliesThePlacesThatHoldARewardNotTheFirstPlacesByCount) {
    LeagueRewardData result{.success = true};
    // Places 1, 3 and 6 hold rewards; places 2 and 4 are empty and place 5 names an id with count 0.
    result.myRewardInfo = LeagueRewardInfo{.reward_type = 3,
                                           .reward_1 = 4,
                                           .reward_3 = 18,
                                           .reward_5 = 7,
                                           .reward_6 = 19,
                                           .reward_1_num = 2,
                                           .reward_3_num = 1,
                                           .reward_6_num = 3600};
    league->leagueRewardData = result;
    auto* box = Show<LeagueRewardFx>("TestLeagueRewardFX");
    ASSERT_NE(box, nullptr);
    // A place counts only with both an id and a count, so id 7 without a count is left out and
    // three remain.
    EXPECT_EQ(box->rewardCount, 3);
    EXPECT_EQ(box->aniTriggerStr, "LeagueReward3");
    // Indices from 0, so places 1, 3 and 6 are 0, 2 and 5. The texts and images of the box are
    // addressed by the same indices.
    EXPECT_EQ(box->filledPlaces(), (std::vector<int32_t>{0, 2, 5}));
    EXPECT_EQ(box->itemText[5]->text(), "1h");
    Run(3.2f);
    box->ClaimButton();
    Run(2.6f);
    box->ClaimButton();
    ASSERT_EQ(flights.size(), 1u);
    EXPECT_EQ(flights[0].pictures,
              (std::vector<std::string>{"img_ingame_item_4", "icon_life", "icon_unlimited_life"}));
    // Both the single life and the unlimited time count as lives; the booster does not.
    EXPECT_EQ(flights[0].isLife, (std::vector<bool>{false, true, true}));
    ASSERT_EQ(flights[0].positions.size(), 3u);
    // The third icon starts from index 5, the third filled place, and not from index 2.
    const engine::Vector3 third = box->itemImages[5]->transform()->position();
    EXPECT_NEAR(flights[0].positions[2].x, third.x, 0.01);
    EXPECT_NEAR(flights[0].positions[2].y, third.y, 0.01);
}

}  // namespace
