// The league service on a fake server: the lobby check adds the points of every win since the last
// check, a claim that brought nothing is made again at the next lobby check, the claimed reward is
// granted once through the one reward grant (coins, jewels, batteries, timed boosters and lives
// included), the invitation's once-a-run rule, and the one-second routine's readiness test.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "economy/RewardGrant.h"
#include "economy/league/LeagueSystem.h"
#include "economy/live/ContentsData.h"
#include "tests/economy/EconomyWorld.h"

namespace Net = VexaFramework::Network;

// Opens the one-second step to the tests, which call it directly instead of waiting for real
// seconds. A true result means the routine goes on, false that it has ended. The class stands
// outside the unnamed namespace because a class in there could not be the one that LeagueSystem
// knows by this name.
class LeagueSystemTestAccess {
public:
    static bool TimerStep(LeagueSystem& league) { return league.TimerStep(); }
};

namespace {

// Info and claim requests are parked in the pending members until a test answers them, so a test
// can look at the service while a request is in flight. Only the ranking request is answered
// inside the call.
class LeagueSystemTest : public economy_test::EconomyWorld {
protected:
    void SetUp() override {
        EconomyWorld::SetUp();
        // High enough for the league; at level 25 the service sends no request at all.
        DataManager::MyInfo().current_game_level = 30;
        league = LeagueSystem::Instance();
        LeagueSystemServices s;
        s.requestInfo = [this](auto done) {
            ++infoRequests;
            pendingInfo = std::move(done);
        };
        s.requestRanking = [this](auto done) { done(rankingAnswer); };
        s.requestReward = [this](auto done) {
            ++claims;
            pendingClaim = std::move(done);
        };
        s.showPopup = [this](const std::string& slot) { shown.push_back(slot); };
        s.clearAllPopups = [] {};
        s.showBlocker = [] {};
        s.closeBlocker = [] {};
        // Read at the moment of the call, so a test can flip the member after the services were
        // handed over. The ranking answer and the lobby's readiness work the same way.
        s.isOffline = [this] { return offline; };
        // The real grant, so the tests can read the outcome from the player's record instead of
        // counting calls.
        s.grant = [](int32_t iid, int32_t count) { return RewardGrant::Apply(iid, count); };
        league->SetServices(std::move(s));
        lobby.setLeagueAni = [this](int32_t tryCount) { medals.push_back(tryCount); };
    }

    // The league-info reply, answered at once.
    void Receive(Net::LeagueInfoData record) {
        // Entering the lobby is what sends the info request. It needs a high enough level and a
        // connection, or there is no pending reply to answer.
        league->EnterLobby([this] { return lobbyReady; }, lobby);
        ASSERT_TRUE(pendingInfo);
        // The callback is taken out and the member cleared before the call. A moved-from function
        // has no defined content, and a request sent from within the reply would otherwise have
        // its callback wiped afterwards.
        auto reply = std::move(pendingInfo);
        pendingInfo = nullptr;
        reply(record);
    }
    // An empty reply stands for a claim that brought nothing. A failed assertion leaves only this
    // helper, and the calling test goes on.
    void AnswerClaim(std::optional<Net::LeagueRewardData> reply) {
        ASSERT_TRUE(pendingClaim);
        auto answer = std::move(pendingClaim);
        pendingClaim = nullptr;
        answer(reply);
    }
    // Asks for the record anew at each call. Use it after Receive, which brings the league in.
    LeagueInfo& Current() { return *ContentsData::Instance()->LeagueInfo(); }
    void Win(int32_t points, bool justJoin = false) {
        ContentsData::Instance()->UpdateLeagueInfo(Net::LeagueGameEndData{
            .remain_time = 3600, .addedLeaguePoint = points, .justJoin = justJoin, .joined = true});
    }

    LeagueSystem* league = nullptr;
    LeagueLobbyCalls lobby;
    std::function<void(const std::optional<Net::LeagueInfoData>&)> pendingInfo;
    std::function<void(const std::optional<Net::LeagueRewardData>&)> pendingClaim;
    bool rankingAnswer = true;
    bool offline = false;
    bool lobbyReady = true;
    int infoRequests = 0;
    int claims = 0;
    std::vector<std::string> shown;
    std::vector<int32_t> medals;
};

// Two wins of 30 and 20 wait as 50 and turn 100 points into 150 at one lobby check. The second
// check must leave the 150 alone, or the same wins would count twice.
TEST_F(LeagueSystemTest, TheLobbyCheckAddsThePointsOfEveryWinSinceTheLastCheck) {
    Receive({.league_point = 100, .remain_time = 3600, .joined = true});
    // The first argument is the try count, and it comes back below as the medal.
    Current().SetLevelStartInfo(2, 15);
    Win(30, true);
    // This win carries no join of its own, so it must not overwrite the one from the first win.
    Win(20);
    EXPECT_EQ(Current().addedLeaguePoint, 50) << "a second win before the lobby adds, never replaces";
    EXPECT_TRUE(Current().IsJustJoined()) << "the join of the first win is kept";

    EXPECT_FALSE(league->CheckLeague()) << "points were added: the button animates";
    EXPECT_EQ(Current().myLeaguePoint, 150);
    EXPECT_EQ(Current().addedLeaguePoint, 0);
    EXPECT_EQ(medals, std::vector<int32_t>{2}) << "the medal of the level's try count";

    EXPECT_TRUE(league->CheckLeague()) << "nothing pending: nothing to show";
    EXPECT_EQ(Current().myLeaguePoint, 150);
    EXPECT_EQ(medals.size(), 1u);
}

// Follows the pending state through a whole cycle: ready, in flight, lost, ready again at the
// lobby check, claimed, granted.
TEST_F(LeagueSystemTest, AClaimThatBroughtNothingIsMadeAgainAtTheNextLobbyCheckAndGrantsOnce) {
    Receive({.reward_available = true, .remain_time = 3600, .joined = true});
    ASSERT_TRUE(league->IsRewardReady());
    EXPECT_TRUE(LeagueSystemTestAccess::TimerStep(*league));
    EXPECT_EQ(claims, 1) << "a pending result is claimed at the first ready second";
    EXPECT_TRUE(LeagueSystemTestAccess::TimerStep(*league));
    EXPECT_EQ(claims, 1) << "no second claim while one is in flight";
    // The failure logs one error, opens no popup and leaves the reward not ready. The timer alone
    // therefore does not repeat the claim every second; the next lobby check has to arm it again.
    AnswerClaim(std::nullopt);
    EXPECT_EQ(errors, std::vector<std::string>{LeagueSystem::kRewardFailedLog});
    EXPECT_FALSE(league->IsRewardReady());
    EXPECT_TRUE(shown.empty());

    league->CheckLeague();
    EXPECT_TRUE(league->IsRewardReady()) << "the lost result is pending again";
    EXPECT_TRUE(LeagueSystemTestAccess::TimerStep(*league));
    EXPECT_EQ(claims, 2);
    Net::LeagueRewardData result{.success = true, .result_raise = 1};
    // Place 1 holds 300 of id 1000, the id that goes to the coins.
    result.myRewardInfo = Net::LeagueRewardInfo{.reward_1 = 1000, .reward_1_num = 300};
    AnswerClaim(result);
    EXPECT_EQ(shown, std::vector<std::string>{"PopUpLeagueReward"});

    // Read after the reply, so the difference below comes from the two grant calls alone.
    const int32_t coins = DataManager::MyInfo().coin;
    EXPECT_TRUE(league->GrantLeagueReward());
    EXPECT_FALSE(league->GrantLeagueReward()) << "the reward box and the icon flight grant it once";
    EXPECT_EQ(DataManager::MyInfo().coin, coins + 300);
    league->CheckLeague();
    EXPECT_FALSE(league->IsRewardReady()) << "a claim that succeeded is not made again";
}

TEST_F(LeagueSystemTest, EveryPlaceOfABundleIsGrantedCurrenciesTimedBoostersAndLivesIncluded) {
    // Two lives are below the cap of 5, so the filling by the unlimited time can be seen.
    StartLives(2, 600);
    UserInfo& me = DataManager::MyInfo();
    const int32_t coins = me.coin, jewels = me.cash, batteries = me.battery;
    const int32_t hammers = me.GetMyItemInfo(2)->item_cnt;
    // Counts mean amounts for currencies and items but seconds for times: id 9 runs for 900
    // seconds and id 20 gives 3600 seconds of unlimited life. The last place names an id with a
    // count of 0. Ids come before counts because designated initialisers must follow the order of
    // the members.
    Net::LeagueRewardInfo bundle{.reward_1 = 1000,
                                 .reward_2 = 1001,
                                 .reward_3 = 1002,
                                 .reward_4 = 9,
                                 .reward_5 = 20,
                                 .reward_6 = 2,
                                 .reward_7 = 18,
                                 .reward_1_num = 250,
                                 .reward_2_num = 5,
                                 .reward_3_num = 3,
                                 .reward_4_num = 900,
                                 .reward_5_num = 3600,
                                 .reward_6_num = 2,
                                 .reward_7_num = 0};
    league->AddPackageItem(bundle);
    EXPECT_EQ(me.coin, coins + 250);
    EXPECT_EQ(me.cash, jewels + 5);
    EXPECT_EQ(me.battery, batteries + 3);
    // The timer may have run on a little since the grant, hence the tolerance of a second. The
    // lives run on the manual clock and can be compared exactly.
    EXPECT_NEAR(VexaFramework::TimeManager::getRemainTime(RewardGrant::TimedBoosterKey(9)), 900.f, 1.f);
    EXPECT_EQ(lives->UnlimitedLifeTimeLeft(), 3600);
    EXPECT_EQ(me.GetMyItemInfo(2)->item_cnt, hammers + 2);
    EXPECT_EQ(lives->CurrentLifeCount(), DefineValues::MAX_LIFE()) << "unlimited life fills the lives";
    league->AddPackageItem(std::nullopt);
    EXPECT_EQ(me.coin, coins + 250) << "no bundle, nothing";
}

TEST_F(LeagueSystemTest, TheInvitationShowsOnceARunAtTheLobbyAndAtEveryPressUntilJoined) {
    Receive({.join_available = true, .remain_time = 3600});
    EXPECT_EQ(shown, std::vector<std::string>{"PopUpLeagueInfo"}) << "a reply in the lobby checks at once";
    EXPECT_TRUE(league->CheckLeague()) << "not twice in a run";
    league->OnClickLeagueButton();
    league->OnClickLeagueButton();
    // One invitation from the lobby and one for each of the two presses: the once-a-run rule binds
    // the lobby check, not the button.
    EXPECT_EQ(shown, (std::vector<std::string>{"PopUpLeagueInfo", "PopUpLeagueInfo", "PopUpLeagueInfo"}));
    Current().MutableData().joined = true;
    league->OnClickLeagueButton();
    EXPECT_EQ(shown.back(), "PopUpLeagueRank") << "a joined player's press opens the ranking";
    rankingAnswer = false;
    league->OnClickLeagueButton();
    // Three invitations and one ranking; the failed request adds no fifth entry.
    EXPECT_EQ(shown.size(), 4u) << "a failed ranking opens nothing";
}

TEST_F(LeagueSystemTest, NoLeagueBelowLevelTwentySixOrOfflineAndAnEndedLeagueIsClaimedOnlyWhenReady) {
    // Each pair breaks one condition and keeps the other: level 25 online, then level 30 offline.
    for (auto [level, isOffline] : {std::pair{25, false}, std::pair{30, true}}) {
        DataManager::MyInfo().current_game_level = level;
        offline = isOffline;
        league->EnterLobby([] { return true; }, lobby);
        EXPECT_EQ(infoRequests, 0) << "level " << level << (isOffline ? " offline" : "");
    }
    DataManager::MyInfo().current_game_level = 30;
    offline = false;
    Receive({.reward_available = false, .remain_time = 1, .joined = true});
    // Ends the league by hand instead of waiting for its last second to pass.
    Current().UpdateLeagueRemainTime(0);
    std::vector<int32_t> texts;
    league->RegAction([&](int32_t s) { texts.push_back(s); });
    lobbyReady = false;
    EXPECT_TRUE(LeagueSystemTestAccess::TimerStep(*league));
    EXPECT_EQ(texts, std::vector<int32_t>{0}) << "the button's text goes on while the lobby is busy";
    EXPECT_EQ(claims, 0);
    lobbyReady = true;
    // The same step as before, with only the readiness changed: now it sends the claim and stops
    // the routine.
    EXPECT_FALSE(LeagueSystemTestAccess::TimerStep(*league)) << "the routine ends with the end claim";
    EXPECT_EQ(claims, 1);
}

// A server time of 100 is kept as an end 102 seconds away. The lower bound of 101 allows for a
// second that turns over between the construction and the reading.
TEST(LeagueInfoTest, TheEndIsTwoSecondsPastTheServersTimeAndTheTiersDefaultToFour) {
    LeagueInfo league(Net::LeagueInfoData{.league_point = 7, .remain_time = 100, .league_max_grade = 0});
    EXPECT_GE(league.GetLeagueRemainSeconds(), 101);
    EXPECT_LE(league.GetLeagueRemainSeconds(), 102);
    EXPECT_EQ(league.myLeaguePoint, 7);
    EXPECT_EQ(league.myLeagueType, -1);
    // A highest grade of 0 counts as not given and becomes 4, while a given 6 is kept.
    EXPECT_EQ(league.GetLeagueMaxGrade(), 4);
    // A negative time reads as 0 seconds left, not as a negative rest.
    league.UpdateLeagueRemainTime(-5);
    EXPECT_EQ(league.GetLeagueRemainSeconds(), 0);
    EXPECT_FALSE(league.IsLeagueAvailable());
    EXPECT_EQ(LeagueInfo(Net::LeagueInfoData{.league_max_grade = 6}).GetLeagueMaxGrade(), 6);
}

}  // namespace
