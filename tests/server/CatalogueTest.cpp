// Every message of the catalogue is answered on its path with the reply envelope and the
// members its reply record names.
#include "ServerFixture.h"

namespace nestwell::server::test {
namespace {

using nlohmann::json;

// Sends every row of a table to its path as one player and checks the shape of the reply, not its
// values. A row holds the path, the message type, the fields to send, and the members expected
// inside data and beside result. The rows run in order on the same player, so each meets the state
// that earlier rows left behind. A second test checks the values that set_profile returns and
// stores.
class CatalogueTest : public ServerFixture {};

TEST_F(CatalogueTest, EveryMessageIsAnsweredWithItsReplyRecord) {
    // A row with both member lists empty checks only the status and the envelope. To cover a new
    // member of a reply, add its name to the list for the place where it appears.
    struct Case {
        std::string path;
        int type;
        json fields;
        std::vector<std::string> dataMembers;  // inside `data`
        std::vector<std::string> topMembers;   // beside `result`
    };
    // The player must exist before the table is built, because the battery row carries a view made
    // for this player.
    Session player = NewPlayer();
    // A path and a type belong together, and neither is enough alone: /ad/view appears with 307
    // and with 518, while 300 serves both /episode/info and /episode/rent_collect. Within each
    // episode family the item is saved before the episode is cleared, so keep that order in mind
    // when moving rows.
    const std::vector<Case> cases = {
        {"/game/get_game_data", 503, {{"gid", 1}}, {"gid", "block_data", "move"}, {}},
        {"/game/get_new_game_data",
         504,
         {{"from_level", 1}, {"to_level", 2}, {"game_level_version", 0}},
         {},
         {"game_level_version"}},
        {"/game/start",
         106,
         {{"gid", 1}},
         {"remainItems", "game_try_count", "addLeaguePoint", "addSeasonPoint"},
         {}},
        {"/game/end",
         107,
         {{"gid", 1}, {"game_result", false}},
         {"user_earn_coins", "remainItems", "oneClearResult"},
         {}},
        {"/game/end_extra_coins", 108, {{"gid", 1}}, {"user_earn_coins"}, {}},
        {"/item/buy", 305, {{"iid", 2}, {"bundle_id", 1}}, {"remain_cash", "remain_item"}, {}},
        {"/item/use", 306, {{"iid", 2}}, {}, {}},
        {"/cash/use", 502, {{"type", 1}}, {}, {"remain_cash"}},
        {"/logs/set_tutorial_ingame", 109, {{"tutorial_index", 16}}, {}, {}},
        {"/logs/set_tutorial", 109, {{"tutorial_index", 1}}, {}, {}},
        {"/episode/info",
         300,
         {{"slot_version", 0}},
         {"currentEpisodeCode", "lastEpisodeCode", "episodeProgressInfo", "rent_income"},
         {"renewedSlotInfo"}},
        {"/episode_special/info", 511, {}, {"currentEpisodeCode", "episodeProgressInfo"}, {}},
        {"/episode/move", 301, {{"episodeCode", 10011}}, {}, {}},
        {"/episode_special/move", 301, {{"episodeCode", 20011}}, {}, {}},
        {"/episode/save",
         302,
         {{"itemID", 10011011}, {"isPurchase", true}, {"slot_version", 1}},
         {"remain_coin", "remain_cash"},
         {}},
        {"/episode_special/save",
         302,
         {{"itemID", 20011011}, {"isPurchase", true}, {"slot_version", 1}},
         {"remain_coin", "remain_cash"},
         {}},
        {"/episode/clear", 303, {{"episodeCode", 10011}}, {}, {}},
        {"/episode_special/clear", 303, {{"episodeCode", 20011}}, {}, {}},
        {"/logs/set_prologue", 304, {{"episodeCode", 10011}}, {}, {}},
        {"/episode/star_collect",
         521,
         {{"episodeCode", 10011}, {"star", 1}},
         {"remain_coin", "star_income"},
         {}},
        {"/episode/rent_collect",
         300,
         {{"isDouble", false}},
         {"remain_coin", "rent_income", "rent_income_remain_time"},
         {}},
        {"/episode/reduce_time",
         517,
         {{"episodeCode", 10011}, {"unlock_type", 2}},
         {"remain_cash", "unlockRemainTime"},
         {}},
        {"/shop/buy/cash",
         500,
         {{"productID", "qx_a_coin_299"},
          {"purchase_type", "coin"},
          {"purchase_data", "r"},
          {"data_signature", "s"}},
         {"isSuccess"},
         {}},
        {"/ad/view", 307, {{"aid", 4}}, {}, {}},
        {"/ad/view", 518, BatteryView(player, "catalogue-view"), {}, {}},
        {"/ad/get_reward_new", 307, {{"aid", 7}}, {"reward_count"}, {}},
        {"/ad/get_reward", 307, {{"reward_id", 2}, {"reward_num", 1}}, {"remain_item"}, {}},
        {"/ev_league/info", 507, {}, {"join_available", "league_point", "remain_time", "joined"}, {}},
        {"/ev_league/rank", 508, {}, {"success"}, {}},
        {"/ev_league/reward", 509, {}, {"success"}, {}},
        {"/ev_season/info", 512, {}, {"season_id", "season_point", "isVIP", "season_progress"}, {}},
        {"/ev_season/reward", 513, {{"step", 1}, {"isVip", false}, {"table_version", 0}}, {}, {}},
        {"/ev_sale/get_free", 514, {}, {"success"}, {}},
        {"/ev_sale/get_extra_reward", 514, {}, {"rewardInfo"}, {}},
        {"/ev_daily_spin/info", 520, {}, {"code", "remainTime", "canFreeSpin", "rewardList"}, {}},
        {"/ev_daily_spin/set", 519, {}, {"code", "rewardInfo"}, {}},
        {"/user/set_profile",
         510,
         {{"user_name", "  Mia\x01 "}, {"user_pic", 3}},
         {"input_word", "clean_word", "input_pic"},
         {}},
        {"/ev_piggy_bank/info", 505, {}, {"isLoaded", "piggySavedCoin"}, {}},
        {"/ev_one_clear/info", 505, {}, {"code", "oneClearStep", "oneClearReainTime"}, {}},
        {"/user/get_coins", 516, {{"coins", 10}}, {}, {}},
    };
    for (const Case& c : cases) {
        HttpReply reply = Send(player, c.path, c.type, c.fields);
        // Ends the test at the first row without a 200, so later rows are not tried; the path and
        // the reply text tell which row it was.
        ASSERT_EQ(reply.status, 200) << c.path << " " << reply.text;
        // Only the type is checked. A row whose action the game rules turn down, with result
        // false, still passes as long as its members are there.
        EXPECT_TRUE(reply.body["result"].is_boolean()) << c.path;
        EXPECT_EQ(reply.body["messageIdx"], 7) << c.path;
        EXPECT_TRUE(reply.body["error"].is_number_integer()) << c.path;
        // If the reply has no data, operator[] makes it null, and contains on null is false. The
        // row then fails with its path and member name instead of throwing.
        for (const auto& member : c.dataMembers)
            EXPECT_TRUE(reply.body["data"].contains(member)) << c.path << " " << member;
        for (const auto& member : c.topMembers)
            EXPECT_TRUE(reply.body.contains(member)) << c.path << " " << member;
    }
}

TEST_F(CatalogueTest, ProfileNameIsCleanedByTheServer) {
    Session player = NewPlayer();
    // The name has spaces at both ends and two control characters, 0x01 and 0x7f, after the
    // letters, and only "Mia" may remain. The space after \x7f also ends the escape: a letter from
    // a to f there would be read as part of the number.
    HttpReply reply =
        Send(player, "/user/set_profile", 510, {{"user_name", "  Mia\x01\x7f  "}, {"user_pic", 99}});
    EXPECT_EQ(reply.body["data"]["clean_word"], "Mia");
    // The picture number 99 is brought down to 20 rather than refused, so the name in the same
    // message is still taken.
    EXPECT_EQ(reply.body["data"]["input_pic"], 20);
    // Reads the player again, to show that the cleaned values were stored and not only sent back
    // in the reply.
    json info = MyInfo(player);
    EXPECT_EQ(info["user_name"], "Mia");
    EXPECT_EQ(info["user_pic"], 20);
}

}  // namespace
}  // namespace nestwell::server::test
