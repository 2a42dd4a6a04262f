// A must-send message that reaches the server twice, also across a server restart, is applied
// once and answered with its first reply.
#include "ServerFixture.h"

#include <thread>
#include <vector>

namespace nestwell::server::test {
namespace {

using nlohmann::json;

// Sends the same event id to a running server more than once and checks that the player's state
// changes once and that the first reply comes back. The last argument of Send fixes the event id;
// where a test needs control over the body it builds one with Envelope and posts it directly.
// Repeats are tried in sequence, across a restart, from several threads and after a new login.
// Other tests cover the limits of the rule: distinct ids, other players, reuse for a different
// message, and how long ids are kept.
class ExactlyOnceTest : public ServerFixture {};

TEST_F(ExactlyOnceTest, RepeatedEventIdsChangeNothingAndGetTheFirstReply) {
    struct Case {
        const char* name;
        std::string path;
        int type;
        json fields;
    };
    // One case for each kind of change: level results, items, jewels and decoration.
    const Case cases[] = {
        {"level end", "/game/end", 107, {{"gid", 1}, {"game_result", true}, {"earn_coins", 25}}},
        {"level start", "/game/start", 106, {{"gid", 1}, {"special_ball_1", 1}}},
        {"item buy", "/item/buy", 305, {{"iid", 3}, {"bundle_id", 1}}},
        {"jewel use", "/cash/use", 502, {{"type", 1}}},
        {"decoration",
         "/episode/save",
         302,
         {{"itemID", 10011011}, {"isPurchase", true}, {"slot_version", 1}}},
    };
    for (const Case& c : cases) {
        Session player = NewPlayer();
        // The id can be the same in every case because each case has its own player, and event ids
        // count per player.
        HttpReply first = Send(player, c.path, c.type, c.fields, "5a0e1f5e-0000-4000-8000-000000000001");
        ASSERT_EQ(first.status, 200) << c.name;
        // The first send must really have applied, or an unchanged state after the second would
        // prove nothing.
        ASSERT_EQ(first.body["result"], true) << c.name << first.text;
        json afterFirst = MyInfo(player);
        // MyInfo does not stand in for episode progress, so the career is compared separately for
        // the decoration case.
        json careerAfterFirst = Career(player);
        HttpReply second = Send(player, c.path, c.type, c.fields, "5a0e1f5e-0000-4000-8000-000000000001");
        EXPECT_EQ(second.body, first.body) << c.name;
        EXPECT_EQ(MyInfo(player), afterFirst) << c.name;
        EXPECT_EQ(Career(player), careerAfterFirst) << c.name;
    }
}

TEST_F(ExactlyOnceTest, EventIdsAreKeptAcrossARestart) {
    Session player = NewPlayer();
    json end = {{"gid", 1}, {"game_result", true}, {"earn_coins", 25}};
    HttpReply first = Send(player, "/game/end", 107, end, "event-a");
    ASSERT_EQ(first.body["result"], true);
    RestartServer();
    HttpReply again = Send(player, "/game/end", 107, end, "event-a");
    EXPECT_EQ(again.body, first.body);
    json info = MyInfo(player);
    EXPECT_EQ(info["current_game_level"], 2);
    // 500 coins of a new player plus 25 earned; applying the event twice would give 550.
    EXPECT_EQ(info["coin"], 525);
}

TEST_F(ExactlyOnceTest, TheSameEventArrivingAtOnceOnManyConnectionsAppliesOnce) {
    Session player = NewPlayer();
    int start = MyInfo(player)["battery"];
    // Built once, so that all threads send the same event id and the same signed view; they only
    // read it.
    json body = Envelope(player, "/ad/view", 518, "same-moment");
    body.update(BatteryView(player, "view-same-moment"));
    std::vector<std::thread> senders;
    // Sized before the threads start, so each one writes its own element without a lock and
    // nothing is reallocated.
    std::vector<std::string> replies(8);
    // The index is captured by value because the loop goes on changing it; the rest is captured by
    // reference and outlives the threads, which are joined below.
    for (size_t i = 0; i < replies.size(); ++i)
        senders.emplace_back([&, i] {
            // Each thread opens its own client, so the requests arrive on separate connections.
            httplib::Client client("127.0.0.1", _server->Port());
            if (auto reply = client.Post("/api/ad/view", body.dump(), "application/json"))
                replies[i] = reply->body;
        });
    for (auto& sender : senders) sender.join();
    // Every sender must get the same text, including those that arrived while the first was still
    // being handled. A failed request leaves its element empty and so differs from a real reply.
    for (const auto& reply : replies) EXPECT_EQ(reply, replies[0]);
    EXPECT_EQ(MyInfo(player)["battery"], start + 1);
}

TEST_F(ExactlyOnceTest, DistinctEventIdsApplyEach) {
    Session player = NewPlayer();
    // The id also names the signed view, so neither the event nor the view repeats.
    for (const char* id : {"event-1", "event-2", "event-3"})
        EXPECT_EQ(Send(player, "/ad/view", 518, BatteryView(player, id), id).body["result"], true);
    EXPECT_EQ(MyInfo(player)["battery"], 3);
}

TEST_F(ExactlyOnceTest, EventIdsBelongToTheirPlayer) {
    Session one = NewPlayer();
    Session two = NewPlayer();
    // The views differ and only the event id is shared, so a refusal of the second player could
    // only come from that id.
    EXPECT_EQ(Send(one, "/ad/view", 518, BatteryView(one, "view-1"), "same-id").body["result"], true);
    EXPECT_EQ(Send(two, "/ad/view", 518, BatteryView(two, "view-2"), "same-id").body["result"], true);
    EXPECT_EQ(MyInfo(one)["battery"], 1);
    EXPECT_EQ(MyInfo(two)["battery"], 1);
}

TEST_F(ExactlyOnceTest, RefusedEventIsAnsweredTheSameRefusalLater) {
    Session player = NewPlayer();  // 50 jewels
    json buy = {{"iid", 8}, {"bundle_id", 3}};
    ASSERT_EQ(Send(player, "/item/buy", 305, buy, "buy-1").body["result"], true);  // 48 jewels
    // The first buy left 50 - 48 = 2 jewels, so the same goods under a new id cannot be paid for.
    HttpReply refused = Send(player, "/item/buy", 305, buy, "buy-2");
    EXPECT_EQ(refused.body["result"], false);
    // Jewels arrive later; the refused event still does not apply.
    json view = SignedView(player, "LobbyJewel", "view-jewel", _now);
    view["aid"] = 7;
    ASSERT_EQ(Send(player, "/ad/get_reward_new", 307, view).body["result"], true);
    EXPECT_EQ(Send(player, "/item/buy", 305, buy, "buy-2").body, refused.body);
    // 2 jewels left plus 1 from the view; the repeated buy-2 took nothing.
    EXPECT_EQ(MyInfo(player)["cash"], 3);
}

TEST_F(ExactlyOnceTest, AnEventIdReusedForAnotherMessageIsAConflictAndTheFirstStays) {
    Session player = NewPlayer();
    json end = {{"gid", 1}, {"game_result", true}, {"earn_coins", 25}};
    HttpReply first = Send(player, "/game/end", 107, end, "event-x");
    ASSERT_EQ(first.body["result"], true);
    json afterFirst = MyInfo(player);

    struct Case {
        const char* name;
        std::string path;
        int type;
        json fields;
    };
    // Each case keeps the id but changes something that counts: the coins, the result, or the path
    // and type. None may be answered with the first reply.
    const Case conflicts[] = {
        {"other coins", "/game/end", 107, {{"gid", 1}, {"game_result", true}, {"earn_coins", 30}}},
        {"a loss", "/game/end", 107, {{"gid", 1}, {"game_result", false}, {"earn_coins", 25}}},
        {"another message", "/ad/view", 518, {{"aid", 1}}},
    };
    for (const Case& c : conflicts) {
        HttpReply reply = Send(player, c.path, c.type, c.fields, "event-x");
        EXPECT_EQ(reply.status, 409) << c.name;
        EXPECT_EQ(reply.body["error"], 409) << c.name;
        EXPECT_EQ(reply.body["error_name"], "EventConflictError") << c.name;
    }
    EXPECT_EQ(MyInfo(player), afterFirst);

    // The same message sent again as the game re-sends it (another index, from its store, with
    // the session of a later login) is the same event: it gets its first reply.
    Session later = NewPlayer(player.deviceId);
    json resend = Envelope(later, "/game/end", 107, "event-x");
    resend.update(end);
    // These fields differ from the first send yet must not count when the server decides whether
    // it is the same message; otherwise a genuine re-send would be answered 409.
    resend.update({{"messageIdx", 99}, {"isFromFailedCache", true}, {"version", 101}});
    // Post sends the body as it stands, which keeps the changed fields.
    HttpReply again = Post("/api/game/end", resend);
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body, first.body);
    EXPECT_EQ(MyInfo(player), afterFirst);
}

TEST_F(ExactlyOnceTest, EventsAreForgottenOnlyAfterNoDeviceCanResendThem) {
    Session player = NewPlayer();
    ASSERT_EQ(Send(player, "/ad/view", 518, BatteryView(player, "view-old"), "old-event").body["result"],
              true);
    _now += 60 * 86400;
    player = NewPlayer(player.deviceId);
    // Made after the clock moved and kept in a variable, because the same view is sent again at
    // the end.
    const json recent = BatteryView(player, "view-recent");
    ASSERT_EQ(Send(player, "/ad/view", 518, recent, "recent-event").body["result"], true);
    _now += 31 * 86400;  // the first is 91 days old, the second 31
    player = NewPlayer(player.deviceId);

    // Counts rows in the database directly, since a reply could not show whether an id is still
    // stored. The "?" keeps a query without a value apart from a count of 0.
    auto kept = [&](const std::string& id) {
        return QueryValue("SELECT COUNT(*) FROM applied_events WHERE event_id = '" + id + "'").value_or("?");
    };
    // After 60 + 31 = 91 days the first id is gone, while the second, at 31 days, must remain.
    EXPECT_EQ(kept("old-event"), "0");
    EXPECT_EQ(kept("recent-event"), "1");
    // The one still kept is still applied once.
    int batteries = MyInfo(player)["battery"];
    Send(player, "/ad/view", 518, recent, "recent-event");
    EXPECT_EQ(MyInfo(player)["battery"], batteries);
}

}  // namespace
}  // namespace nestwell::server::test
