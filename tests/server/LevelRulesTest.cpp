// Level play as the server settles it: boosters taken at the start, clear coins bounded by the
// level's own table, the level advanced once, extra coins only against what the level paid.
#include "ServerFixture.h"

namespace nestwell::server::test {
namespace {

using nlohmann::json;

// Plays levels through the server's own requests and compares each reply with the player's info
// read before and after it. Every test starts with a new player, and so does each row of a case
// table, so coins, stock and tries never carry over. Starting stocks and balances are read from
// that info rather than written as constants. The order of requests matters: a level must be the
// player's current one to be won until the last is passed, and extra coins need a win before them.
class LevelRulesTest : public ServerFixture {
protected:
    json Win(const Session& player, int gid, int coins, const std::string& eventId = "") {
        // Sends a complete won level end, of which only the level, the coins and the event id
        // vary. The empty list is spelled out as an array because bare braces would make a JSON
        // null.
        HttpReply reply = Send(player, "/game/end", 107,
                               {{"gid", gid},
                                {"table_version", 1},
                                {"game_result", true},
                                {"remain_items", {0, 0, 0, 0}},
                                {"earn_coins", coins},
                                {"remain_moves", 3},
                                {"view_ad", false},
                                {"use_cash", false},
                                {"ingameItem1", 0},
                                {"ingameItem2", 0},
                                {"ingameItem3", 0},
                                {"ingameItem4", 0},
                                {"addMove3", 0},
                                {"addMove5", 0},
                                {"bigQuery", json::array()}},
                               eventId);
        // A refused win also arrives with status 200 and says so in its `result`, so this check
        // holds for both outcomes and the caller must look at `result` itself.
        EXPECT_EQ(reply.status, 200) << reply.text;
        return reply.body;
    }
};

TEST_F(LevelRulesTest, StartTakesExactlyTheFlaggedBoosters) {
    struct Case {
        const char* name;
        int rocket, tnt, wild;
    };
    // Each flag is also the number of boosters expected to go: "tnt and wild" leaves item 6 alone
    // and takes one each of items 7 and 8.
    const Case cases[] = {
        {"none", 0, 0, 0}, {"rocket", 1, 0, 0}, {"tnt and wild", 0, 1, 1}, {"all", 1, 1, 1}};
    for (const Case& c : cases) {
        Session player = NewPlayer();
        json before = MyInfo(player);
        HttpReply reply = Send(player, "/game/start", 106,
                               {{"gid", 1},
                                {"special_ball_1", c.rocket},
                                {"special_ball_2", c.tnt},
                                {"special_ball_3", c.wild},
                                {"special_ball_move3", 0}});
        ASSERT_EQ(reply.status, 200) << c.name;
        EXPECT_EQ(reply.body["result"], true) << c.name;
        json after = MyInfo(player);
        EXPECT_EQ(Item(after, 6), Item(before, 6) - c.rocket) << c.name;
        EXPECT_EQ(Item(after, 7), Item(before, 7) - c.tnt) << c.name;
        EXPECT_EQ(Item(after, 8), Item(before, 8) - c.wild) << c.name;
        // The reply lists the stock left in the order of items 6, 7 and 8, and it must agree with
        // what the player's info says afterwards.
        EXPECT_EQ(reply.body["data"]["remainItems"], json({Item(after, 6), Item(after, 7), Item(after, 8)}))
            << c.name;
        EXPECT_EQ(reply.body["data"]["game_try_count"], 1) << c.name;
    }
}

TEST_F(LevelRulesTest, StartWithoutTheBoosterInStockTakesNothing) {
    Session player = NewPlayer();
    int stock = Item(MyInfo(player), 6);
    // Every start takes one booster, so this uses up item 6 whatever number a new player is given.
    for (int i = 0; i < stock; ++i)
        ASSERT_EQ(Send(player, "/game/start", 106, {{"gid", 1}, {"special_ball_1", 1}}).body["result"], true);
    json before = MyInfo(player);
    // Item 6 is now gone while item 7 was not touched by the loop. Asking for both shows that a
    // refusal takes neither, not even the one still in stock.
    HttpReply reply =
        Send(player, "/game/start", 106, {{"gid", 1}, {"special_ball_1", 1}, {"special_ball_2", 1}});
    EXPECT_EQ(reply.body["result"], false);
    EXPECT_EQ(MyInfo(player), before);
}

TEST_F(LevelRulesTest, StartCountsTriesOfTheSameLevel) {
    Session player = NewPlayer();
    EXPECT_EQ(Send(player, "/game/start", 106, {{"gid", 1}}).body["data"]["game_try_count"], 1);
    // No level end comes between the two starts, so the second counts as another try of the same
    // level.
    EXPECT_EQ(Send(player, "/game/start", 106, {{"gid", 1}}).body["data"]["game_try_count"], 2);
}

TEST_F(LevelRulesTest, StartOfALevelNotYetReachedIsRefused) {
    Session player = NewPlayer();
    json before = MyInfo(player);
    // A new player is on level 1. The booster flag is set so that the comparison below would also
    // show a booster taken by a refused start.
    EXPECT_EQ(Send(player, "/game/start", 106, {{"gid", 5}, {"special_ball_1", 1}}).body["result"], false);
    EXPECT_EQ(MyInfo(player), before);
}

TEST_F(LevelRulesTest, WonLevelPaysAtMostWhatItsCoinTableAllows) {
    // Level 1 has difficulty 0: basic coins 20, bonus at most 10.
    struct Case {
        int claimed;
        int granted;
    };
    // The ceiling is 20 + 10 = 30: a claim of 30 is paid whole, 31 is cut to 30 and -50 is raised
    // to 0.
    const Case cases[] = {{0, 0}, {12, 12}, {30, 30}, {31, 30}, {1000000, 30}, {-50, 0}};
    for (const Case& c : cases) {
        Session player = NewPlayer();
        int coins = MyInfo(player)["coin"];
        json reply = Win(player, 1, c.claimed);
        // A claim out of range changes only the payment; the win itself still counts and moves the
        // player to level 2.
        EXPECT_EQ(reply["result"], true) << c.claimed;
        EXPECT_EQ(reply["data"]["user_earn_coins"], c.granted) << c.claimed;
        json after = MyInfo(player);
        EXPECT_EQ(after["coin"], coins + c.granted) << c.claimed;
        EXPECT_EQ(after["current_game_level"], 2) << c.claimed;
    }
}

TEST_F(LevelRulesTest, LostOrForeignLevelsNeitherPayNorAdvance) {
    Session player = NewPlayer();
    json before = MyInfo(player);
    HttpReply lost =
        Send(player, "/game/end", 107, {{"gid", 1}, {"game_result", false}, {"earn_coins", 500}});
    // A lost level is accepted as a result but pays 0 of the 500 claimed, whereas the wins below
    // are refused outright. One comparison at the end covers all three requests.
    EXPECT_EQ(lost.body["result"], true);
    EXPECT_EQ(lost.body["data"]["user_earn_coins"], 0);
    EXPECT_EQ(Win(player, 4, 30)["result"], false);     // not the level the player is on
    EXPECT_EQ(Win(player, 9999, 30)["result"], false);  // no such level
    EXPECT_EQ(MyInfo(player), before);
}

TEST_F(LevelRulesTest, LevelEndReplyCarriesTheItemStock) {
    Session player = NewPlayer();
    json info = MyInfo(player);
    json reply = Win(player, 1, 5);
    // A level end reports items 2 to 5, unlike a level start, which reports items 6 to 8.
    EXPECT_EQ(reply["data"]["remainItems"],
              json({Item(info, 2), Item(info, 3), Item(info, 4), Item(info, 5)}));
    EXPECT_TRUE(reply["data"]["oneClearResult"].is_object());
}

TEST_F(LevelRulesTest, LevelAdvancesToOnePastTheLastLevel) {
    Session player = NewPlayer();
    // The test's game info says `MaxLevel` 18 (more levels ship): the level moves on to 19 and
    // no further, whatever is won there.
    for (int gid = 1; gid <= 18; ++gid) ASSERT_EQ(Win(player, gid, 1)["result"], true) << gid;
    EXPECT_EQ(MyInfo(player)["current_game_level"], 19);
    // Only the level is checked after this win, since what matters here is that it stays at 19.
    Win(player, 19, 1);
    EXPECT_EQ(MyInfo(player)["current_game_level"], 19);
    EXPECT_EQ(Win(player, 20, 1)["result"], false) << "a level the player has not reached";
    EXPECT_EQ(MyInfo(player)["current_game_level"], 19);
    // Past the last level the lobby draws extra levels from those won: each pays as a win.
    const int coins = MyInfo(player)["coin"];
    // Level 7 was already won and is not the current level. Before the last level is passed such a
    // win is refused, as level 4 is for a player on level 1; here it pays its 20 coins and leaves
    // the level at 19.
    json extra = Win(player, 7, 20);
    EXPECT_EQ(extra["result"], true) << "an extra level after the last one";
    EXPECT_EQ(extra["data"]["user_earn_coins"], 20);
    EXPECT_EQ(MyInfo(player)["coin"], coins + 20);
    EXPECT_EQ(MyInfo(player)["current_game_level"], 19);
}

TEST_F(LevelRulesTest, ExtraCoinsFollowTheLastWinOnce) {
    Session player = NewPlayer();
    ASSERT_EQ(Win(player, 1, 30)["data"]["user_earn_coins"], 30);
    // Read after the win has paid, so the 30 added by the end of the test are the extra coins
    // alone. The claim of 500 does not count: 30 × 2.0 makes 60, less the 30 already paid.
    int coins = MyInfo(player)["coin"];
    // The table's factor is 2.0: the advertisement adds the coins once more, never more.
    HttpReply extra = Send(player, "/game/end_extra_coins", 108,
                           {{"gid", 1}, {"earn_coins", 500}, {"view_ad", true}, {"use_cash", false}});
    EXPECT_EQ(extra.body["result"], true);
    EXPECT_EQ(extra.body["data"]["user_earn_coins"], 30);
    // This claim names exactly the 30 the win paid, so its amount cannot be the reason for the
    // refusal; the extra coins were already taken.
    HttpReply again = Send(player, "/game/end_extra_coins", 108,
                           {{"gid", 1}, {"earn_coins", 30}, {"view_ad", true}, {"use_cash", false}});
    EXPECT_EQ(again.body["result"], false);
    EXPECT_EQ(MyInfo(player)["coin"], coins + 30);
}

TEST_F(LevelRulesTest, PaidExtraCoinsNeedTheJewelsPaidFirst) {
    Session player = NewPlayer();
    ASSERT_EQ(Win(player, 1, 20)["result"], true);
    // The same fields are sent twice, and only the payment between them turns the refusal into a
    // success. The refused attempt does not use up the win's extra coins.
    json fields = {{"gid", 1}, {"earn_coins", 20}, {"view_ad", false}, {"use_cash", true}};
    EXPECT_EQ(Send(player, "/game/end_extra_coins", 108, fields).body["result"], false);
    int cash = MyInfo(player)["cash"];
    HttpReply paid = Send(player, "/cash/use", 502, {{"type", 4}});
    ASSERT_EQ(paid.body["result"], true);
    // The remaining jewels stand at the top of the reply, not under `data`; this payment costs 30.
    EXPECT_EQ(paid.body["remain_cash"], cash - 30);
    HttpReply extra = Send(player, "/game/end_extra_coins", 108, fields);
    EXPECT_EQ(extra.body["result"], true);
    EXPECT_EQ(extra.body["data"]["user_earn_coins"], 20);
}

TEST_F(LevelRulesTest, ItemUseTakesOneFromTheStockAndNeverBelowZero) {
    Session player = NewPlayer();
    int stock = Item(MyInfo(player), 2);
    for (int i = 0; i < stock; ++i)
        EXPECT_EQ(Send(player, "/item/use", 306, {{"iid", 2}}).body["result"], true);
    // The stock is used up by now, so one more use must fail and leave the count at 0 rather than
    // -1.
    EXPECT_EQ(Send(player, "/item/use", 306, {{"iid", 2}}).body["result"], false);
    EXPECT_EQ(Item(MyInfo(player), 2), 0);
}

TEST_F(LevelRulesTest, LevelRecordsComeFromContent) {
    Session player = NewPlayer();
    HttpReply one = Send(player, "/game/get_game_data", 503, {{"gid", 3}});
    EXPECT_EQ(one.body["result"], true);
    EXPECT_EQ(one.body["data"]["gid"], 3);
    HttpReply range = Send(player, "/game/get_new_game_data", 504,
                           {{"from_level", 2}, {"to_level", 5}, {"game_level_version", 0}});
    EXPECT_EQ(range.body["result"], true);
    // Both ends of the range are included: 2 to 5 gives levels 2, 3, 4 and 5. The count is
    // asserted because the next line reads the first record.
    ASSERT_EQ(range.body["data"].size(), 4u);
    EXPECT_EQ(range.body["data"][0]["gid"], 2);
    EXPECT_EQ(range.body["game_level_version"], 1);
}

}  // namespace
}  // namespace nestwell::server::test
