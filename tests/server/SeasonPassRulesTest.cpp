// The season pass as the server runs it, on the test table (seasons of 100000 s from
// 1799990000 with breaks of 20000 s, points from level 2, steps at 3, 5 and 9 points): the
// schedule by the server's clock, points from won levels only, each step claimed once per track,
// the VIP track only with the VIP pass the store sold for this season.
#include "ServerFixture.h"

namespace nestwell::server::test {
namespace {

using nlohmann::json;

constexpr int64_t kSeasonStart = 1799990000;
constexpr int64_t kSeasonEnd = kSeasonStart + 100000;
constexpr int64_t kNextStart = kSeasonEnd + 20000;

class SeasonPassRulesTest : public ServerFixture {
protected:
    json Info(const Session& player) {
        HttpReply reply = Send(player, "/ev_season/info", 512);
        EXPECT_EQ(reply.status, 200) << reply.text;
        return reply.body;
    }
    json Claim(const Session& player, int step, bool vip, const std::string& eventId = "") {
        HttpReply reply = Send(player, "/ev_season/reward", 513,
                               {{"step", step}, {"isVip", vip}, {"table_version", 0}}, eventId);
        EXPECT_EQ(reply.status, 200) << reply.text;
        return reply.body;
    }
    json Start(const Session& player, int gid) {
        return Send(player, "/game/start", 106,
                    {{"gid", gid},
                     {"special_ball_1", 0},
                     {"special_ball_2", 0},
                     {"special_ball_3", 0},
                     {"special_ball_move3", 0}})
            .body;
    }
    json End(const Session& player, int gid, bool won) {
        return Send(player, "/game/end", 107,
                    {{"gid", gid},
                     {"table_version", 1},
                     {"game_result", won},
                     {"remain_items", {0, 0, 0, 0}},
                     {"earn_coins", 0},
                     {"remain_moves", 3},
                     {"view_ad", false},
                     {"use_cash", false},
                     {"ingameItem1", 0},
                     {"ingameItem2", 0},
                     {"ingameItem3", 0},
                     {"ingameItem4", 0},
                     {"addMove3", 0},
                     {"addMove5", 0}})
            .body;
    }
    // A player on level 2 (the season's first level) with `wins` levels won there on the first try.
    Session PlayerWithPoints(int wins) {
        Session player = NewPlayer();
        Start(player, 1);
        End(player, 1, true);
        for (int gid = 2; gid < 2 + wins; ++gid) {
            Start(player, gid);
            End(player, gid, true);
        }
        return player;
    }
    void BuyVip(const Session& player, const std::string& order) {
        HttpReply reply =
            Send(player, "/shop/buy/cash", 500, SignedPurchase(player, "vd_vip_pass", order, "seasonpass"));
        ASSERT_EQ(reply.body["data"]["isSuccess"], true) << reply.text;
        EXPECT_EQ(reply.body["data"]["isVIP"], true);
    }
};

TEST_F(SeasonPassRulesTest, TheSeasonRunsEndsAndIsFollowedByTheNextOnTheServersClock) {
    Session player = PlayerWithPoints(1);
    struct Case {
        const char* when;
        int64_t now;
        int seasonId;
        int remain, next;
        bool joinable;
        int points;
    };
    const Case cases[] = {
        {"running", 1'800'000'000, 7, static_cast<int>(kSeasonEnd - 1'800'000'000),
         static_cast<int>(kNextStart - 1'800'000'000), true, 3},
        {"last second", kSeasonEnd - 1, 7, 1, 20001, true, 3},
        {"at its end", kSeasonEnd, 7, 0, 20000, false, 3},
        {"in the break", kNextStart - 1, 7, 0, 1, false, 3},
        {"the next season", kNextStart, 8, 100000, 120000, true, 0},
    };
    for (const Case& c : cases) {
        _now = c.now;
        const json info = Info(player);
        ASSERT_EQ(info["result"], true) << c.when;
        const json& data = info["data"];
        EXPECT_EQ(data["season_id"], c.seasonId) << c.when;
        EXPECT_EQ(data["remain_time"], c.remain) << c.when;
        EXPECT_EQ(data["next_season_remain_time"], c.next) << c.when;
        EXPECT_EQ(data["join_available"], c.joinable) << c.when;
        EXPECT_EQ(data["season_point"], c.points) << c.when;
        EXPECT_EQ(data["season_progress"].size(), 3u) << c.when;
    }
    // Before the first season there is none.
    _now = kSeasonStart - 1;
    EXPECT_EQ(Info(player)["result"], false);
}

TEST_F(SeasonPassRulesTest, PointsComeFromWonLevelsOfTheSeasonByTheirTryCount) {
    Session player = NewPlayer();
    // Level 1 is below the season: a win there gives nothing.
    EXPECT_EQ(Start(player, 1)["data"]["addSeasonPoint"], 0);
    EXPECT_FALSE(End(player, 1, true)["data"].contains("seasonResult"));
    // Level 2: lost twice, won at the third try for the last entry of the table.
    const int offered[] = {3, 2, 1};
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_EQ(Start(player, 2)["data"]["addSeasonPoint"], offered[attempt]) << attempt;
        const json end = End(player, 2, attempt == 2)["data"];
        EXPECT_EQ(end.contains("seasonResult"), attempt == 2) << attempt;
    }
    EXPECT_EQ(Info(player)["data"]["season_point"], 1);
    // A win in the break gives no points.
    _now = kSeasonEnd + 10;
    EXPECT_EQ(Start(player, 3)["data"]["addSeasonPoint"], 0);
    EXPECT_FALSE(End(player, 3, true)["data"].contains("seasonResult"));
    EXPECT_EQ(Info(player)["data"]["season_point"], 1);
}

TEST_F(SeasonPassRulesTest, AStepIsClaimedOncePerTrackWhateverIsSentAgain) {
    Session player = PlayerWithPoints(2);  // 6 points: steps 1 and 2 reached, step 3 not
    const int coins = MyInfo(player)["coin"];
    const json first = Claim(player, 1, false, "claim-1");
    ASSERT_EQ(first["result"], true) << first;
    EXPECT_EQ(first["data"]["rewardInfo"]["reward_1"], 1000);
    EXPECT_EQ(first["data"]["rewardInfo"]["reward_1_num"], 100);
    // The same message again (a stored must-send message re-sent), also after a restart.
    EXPECT_EQ(Claim(player, 1, false, "claim-1"), first);
    RestartServer();
    EXPECT_EQ(Claim(player, 1, false, "claim-1"), first);
    // A new claim of the same step and track is refused.
    EXPECT_EQ(Claim(player, 1, false, "claim-2")["result"], false);
    EXPECT_EQ(MyInfo(player)["coin"], coins + 100);
    EXPECT_EQ(Info(player)["data"]["season_progress"][0]["received"], 1);

    struct Refused {
        const char* what;
        int step;
        bool vip;
    };
    const Refused refused[] = {{"a step not reached", 3, false},
                               {"a step the table lacks", 4, false},
                               {"step 0", 0, false},
                               {"the VIP track without the pass", 2, true}};
    const json before = MyInfo(player);
    for (const Refused& r : refused) {
        const json reply = Claim(player, r.step, r.vip);
        EXPECT_EQ(reply["result"], false) << r.what;
        EXPECT_EQ(reply["data"]["success"], false) << r.what;
    }
    EXPECT_EQ(MyInfo(player), before);
    // Wrong member types are bad input, not a claim.
    HttpReply bad =
        Send(player, "/ev_season/reward", 513, {{"step", "1"}, {"isVip", false}, {"table_version", 0}});
    EXPECT_EQ(bad.status, 400);
}

TEST_F(SeasonPassRulesTest, TheVipTrackOpensWithThePassOfThisSeasonOnly) {
    Session player = PlayerWithPoints(2);
    EXPECT_EQ(Info(player)["data"]["isVIP"], false);
    BuyVip(player, "vip-order-1");
    EXPECT_EQ(Info(player)["data"]["isVIP"], true);
    const int cash = MyInfo(player)["cash"];
    const json vip = Claim(player, 1, true, "vip-1");
    ASSERT_EQ(vip["result"], true) << vip;
    // The VIP rewards come in the four slots of the claim: the frame and 10 jewels.
    EXPECT_EQ(vip["data"]["rewardInfo"]["reward_1"], 1005);
    EXPECT_EQ(vip["data"]["rewardInfo"]["reward_2"], 1001);
    EXPECT_EQ(vip["data"]["rewardInfo"]["reward_2_num"], 10);
    EXPECT_EQ(MyInfo(player)["cash"], cash + 10);
    EXPECT_EQ(Claim(player, 1, true, "vip-2")["result"], false);
    EXPECT_EQ(MyInfo(player)["cash"], cash + 10);

    // The ended season's rewards can still be claimed in the break; the next season starts
    // without the pass and without the claims.
    _now = kSeasonEnd + 100;
    EXPECT_EQ(Info(player)["data"]["reward_available"], true);
    EXPECT_EQ(Claim(player, 2, true)["result"], true);
    _now = kNextStart;
    const json next = Info(player)["data"];
    EXPECT_EQ(next["isVIP"], false);
    EXPECT_EQ(next["season_progress"][0]["received_vip"], 0);
    EXPECT_EQ(Claim(player, 2, false)["result"], false);
}

}  // namespace
}  // namespace nestwell::server::test
