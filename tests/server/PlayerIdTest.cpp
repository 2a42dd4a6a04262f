// Player ids are decimal numbers that every record can carry; a file whose players still have the
// hexadecimal ids of earlier versions keeps working: the players, their sessions, their applied
// events and their store orders move to new decimal ids, and the old ids still find them.
#include "ServerFixture.h"

#include "server/store/PlayerIds.h"

namespace nestwell::server::test {
namespace {

using nlohmann::json;

class PlayerIdTest : public ServerFixture {
protected:
    // Rewrites a player's id everywhere the file holds it, as the server stored ids before they
    // were decimal, and takes out what the file did not have then.
    void MakeOld(const std::string& id, const std::string& old) {
        std::string statements =
            "DROP TABLE IF EXISTS player_aliases; DROP TABLE IF EXISTS league_members; DROP TABLE IF EXISTS "
            "league_rooms;";
        for (const char* table : {"players", "sessions", "applied_events", "store_orders"})
            statements +=
                std::string("UPDATE ") + table + " SET tv_uid = '" + old + "' WHERE tv_uid = '" + id + "';";
        statements += "UPDATE players SET user_json = json_set(user_json, '$.myInfo.tv_uid', '" + old +
                      "') WHERE tv_uid = '" + old + "';";
        Sql(statements);
    }
};

TEST(PlayerIdsTest, IdsAreTenDecimalDigitsThatFitTheRecords) {
    for (int i = 0; i < 200; ++i) {
        std::string id = NewPlayerId();
        ASSERT_TRUE(IsPlayerId(id)) << id;
        EXPECT_EQ(std::to_string(PlayerIdNumber(id)), id);
    }
    for (const char* text : {"", "0123456789", "123456789", "2147483648", "99999999999", "00c0ffee00c0ffee",
                             "-1000000000", "1000000000 "})
        EXPECT_FALSE(IsPlayerId(text)) << text;
    EXPECT_EQ(PlayerIdNumber("00c0ffee00c0ffee"), 0);
}

TEST_F(PlayerIdTest, NewPlayersGetDecimalIds) {
    for (int i = 0; i < 5; ++i) {
        Session player = NewPlayer();
        EXPECT_TRUE(IsPlayerId(player.tvUid)) << player.tvUid;
        EXPECT_EQ(MyInfo(player)["tv_uid"], player.tvUid);
    }
}

TEST_F(PlayerIdTest, PlayersWithOldIdsKeepTheirSessionsEventsAndOrders) {
    if (OnPostgres())
        GTEST_SKIP() << "an upgrade of SQLite files written while ids were hexadecimal";
    Session first = NewPlayer("old-device-1");
    Session second = NewPlayer("old-device-2");
    json end = {{"gid", 1}, {"game_result", true}, {"earn_coins", 25}};
    HttpReply applied = Send(first, "/game/end", 107, end, "stored-event");
    ASSERT_EQ(applied.body["result"], true);
    Session oldFirst = first;
    oldFirst.tvUid = "00c0ffee00c0ffee";
    Session oldSecond = second;
    oldSecond.tvUid = "deadbeef00000001";
    // An order the platform store signed for the old id, and one granted before the upgrade.
    json pending = SignedPurchase(oldFirst, "qx_a_jewel_299", "order-after", "cash");
    ASSERT_EQ(
        Send(first, "/shop/buy/cash", 500, SignedPurchase(first, "qx_a_jewel_299", "order-before", "cash"))
            .body["data"]["isSuccess"],
        true);
    json before = MyInfo(first);
    _server->Stop();
    MakeOld(first.tvUid, oldFirst.tvUid);
    MakeOld(second.tvUid, oldSecond.tvUid);
    StartServer();

    // A message sent under the old id with the session given before the upgrade works.
    EXPECT_EQ(Send(oldFirst, "/episode/info", 300).status, 200);
    // The stored message sent again under the old id is the event already applied.
    EXPECT_EQ(Send(oldFirst, "/game/end", 107, end, "stored-event").body, applied.body);
    HttpReply order = Send(oldFirst, "/shop/buy/cash", 500, pending);
    EXPECT_EQ(order.body["data"]["isSuccess"], true) << order.text;
    EXPECT_EQ(order.body["data"]["refusal"], "");

    // The login under the old id from its device answers the record with the new decimal id.
    json record = UserRecord(oldFirst)["myInfo"];
    std::string newId = record["tv_uid"];
    EXPECT_TRUE(IsPlayerId(newId)) << newId;
    EXPECT_EQ(record["current_game_level"], before["current_game_level"]);
    EXPECT_EQ(record["cash"], order.body["data"]["remain_cash"]);
    Session renamed = first;
    renamed.tvUid = newId;
    EXPECT_EQ(Send(renamed, "/game/end", 107, end, "stored-event").body, applied.body);
    std::string secondId = UserRecord(oldSecond)["myInfo"]["tv_uid"];
    EXPECT_TRUE(IsPlayerId(secondId));
    EXPECT_NE(secondId, newId);
    // The old order stays granted once, to the same player.
    Session stranger = NewPlayer();
    EXPECT_EQ(Send(stranger, "/shop/buy/cash", 500, pending).body["data"]["refusal"], "other_player");

    // Opening the file again changes no id.
    RestartServer();
    EXPECT_EQ(UserRecord(oldFirst)["myInfo"]["tv_uid"], newId);
    EXPECT_EQ(UserRecord(renamed)["myInfo"]["tv_uid"], newId);
}

}  // namespace
}  // namespace nestwell::server::test
