// What outside services report reaches the player only as the service signed it: offer-wall
// payouts once per provider transaction, rewarded videos once per signed view within the
// placement's daily limit, social ids bound only with a token signed for the device.
#include "ServerFixture.h"

namespace nestwell::server::test {
namespace {

using nlohmann::json;

class ServiceTrustTest : public ServerFixture {
protected:
    int Cash(const Session& player) { return MyInfo(player)["cash"].get<int>(); }
    int Battery(const Session& player) { return MyInfo(player)["battery"].get<int>(); }

    HttpReply LobbyJewel(const Session& player, json view) {
        view["aid"] = 7;
        return Send(player, "/ad/get_reward_new", 307, view);
    }
    HttpReply BatteryForVideo(const Session& player, json view) {
        view["aid"] = 1;
        return Send(player, "/ad/view", 518, view);
    }
};

TEST_F(ServiceTrustTest, OfferwallPaysEachSignedTransactionOnceWhateverTheClaim) {
    Session player = NewPlayer();
    const int cash = Cash(player);
    // The claimed balance is not what is paid: the signed callbacks are.
    HttpReply first = SendOfferwall(player, 100000, json::array({OfferwallCallback(player, "tx-a", 25)}));
    ASSERT_EQ(first.status, 200) << first.text;
    EXPECT_EQ(first.body["result"], true);
    EXPECT_EQ(first.body["data"]["paid"], 25);
    EXPECT_EQ(first.body["data"]["settled"], json::array({"tx-a"}));
    EXPECT_EQ(first.body["remain_cash"], cash + 25);

    // The provider's spend failed: the same transaction comes again with a new one. Only the
    // new one pays; both are settled so the provider can spend them.
    HttpReply again = SendOfferwall(
        player, 30,
        json::array({OfferwallCallback(player, "tx-a", 25), OfferwallCallback(player, "tx-b", 5)}));
    EXPECT_EQ(again.body["data"]["paid"], 5);
    EXPECT_EQ(again.body["data"]["settled"], json::array({"tx-a", "tx-b"}));
    EXPECT_EQ(Cash(player), cash + 30);

    // Replayed once more after a restart of the server: nothing.
    RestartServer();
    EXPECT_EQ(
        SendOfferwall(player, 25, json::array({OfferwallCallback(player, "tx-a", 25)})).body["data"]["paid"],
        0);
    EXPECT_EQ(Cash(player), cash + 30);
}

TEST_F(ServiceTrustTest, ForgedOfferwallCallbacksPayNothing) {
    Session player = NewPlayer();
    Session other = NewPlayer();
    const int cash = Cash(player);
    json tampered = OfferwallCallback(player, "tx-t", 25);
    std::string record = tampered["data"].get<std::string>();
    const std::string amount = "\"currency\":25";
    record.replace(record.find(amount), amount.size(), "\"currency\":99");
    tampered["data"] = record;
    struct Case {
        const char* name;
        json callback;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"no callback at all (the old claim alone)", json(), ""},
        {"signed under another key", OfferwallCallback(player, "tx-k", 25, "not-the-providers-key"),
         "bad_signature"},
        {"amount changed after signing", tampered, "bad_signature"},
        {"another player's payout", OfferwallCallback(player, "tx-o", 25, kOfferwallKey, other.tvUid),
         "other_player"},
        {"an amount out of range", OfferwallCallback(player, "tx-r", 2000000000), "bad_amount"},
        {"a negative amount", OfferwallCallback(player, "tx-n", -25), "bad_amount"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json callbacks = c.callback.is_null() ? json::array() : json::array({c.callback});
        HttpReply reply = SendOfferwall(player, 25, callbacks);
        ASSERT_EQ(reply.status, 200) << reply.text;
        EXPECT_EQ(reply.body["result"], false);
        EXPECT_EQ(reply.body["data"]["paid"], 0);
        if (*c.reason) {
            EXPECT_EQ(reply.body["data"]["refused"][0]["reason"], c.reason);
        }
    }
    EXPECT_EQ(Cash(player), cash);
    // The other player's transaction still pays its own player, once.
    EXPECT_EQ(
        SendOfferwall(other, 25, json::array({OfferwallCallback(other, "tx-o", 25)})).body["data"]["paid"],
        25);
}

TEST_F(ServiceTrustTest, VideoRewardsPayOncePerSignedViewWithinTheDailyLimit) {
    Session player = NewPlayer();
    const int cash = Cash(player);
    const int battery = Battery(player);
    // The lobby's jewel: three views a day (the content's limit), each once.
    HttpReply paid = LobbyJewel(player, SignedView(player, "LobbyJewel", "v-1", _now));
    EXPECT_EQ(paid.body["data"]["reward_count"], 1);
    HttpReply replay = LobbyJewel(player, SignedView(player, "LobbyJewel", "v-1", _now));
    EXPECT_EQ(replay.body["result"], false);
    EXPECT_EQ(replay.body["data"]["refusal"], "seen");
    EXPECT_EQ(LobbyJewel(player, SignedView(player, "LobbyJewel", "v-2", _now)).body["result"], true);
    EXPECT_EQ(LobbyJewel(player, SignedView(player, "LobbyJewel", "v-3", _now)).body["result"], true);
    HttpReply fourth = LobbyJewel(player, SignedView(player, "LobbyJewel", "v-4", _now));
    EXPECT_EQ(fourth.body["data"]["refusal"], "limit_reached");
    EXPECT_EQ(Cash(player), cash + 3);
    // A day after the last counted view the window starts again; the old view still counts as seen.
    _now += 86400;
    EXPECT_EQ(LobbyJewel(player, SignedView(player, "LobbyJewel", "v-4", _now)).body["result"], true);
    EXPECT_EQ(LobbyJewel(player, SignedView(player, "LobbyJewel", "v-1", _now)).body["data"]["refusal"],
              "seen");
    EXPECT_EQ(Cash(player), cash + 4);

    // The spin's battery: one per signed view of its own placement.
    EXPECT_EQ(BatteryForVideo(player, SignedView(player, "Spin", "s-1", _now)).body["result"], true);
    EXPECT_EQ(BatteryForVideo(player, SignedView(player, "Spin", "s-1", _now)).body["result"], false);
    EXPECT_EQ(Battery(player), battery + 1);
}

TEST_F(ServiceTrustTest, ForgedOrBorrowedViewsPayNothing) {
    Session player = NewPlayer();
    Session other = NewPlayer();
    const int cash = Cash(player);
    const int battery = Battery(player);
    json tampered = SignedView(player, "LobbyJewel", "v-t", _now);
    tampered["view_data"] = SignedView(player, "LobbyJewel", "v-other", _now)["view_data"];
    struct Case {
        const char* name;
        json view;
        const char* refusal;
    };
    const std::vector<Case> cases = {
        {"no view", json::object(), "bad_signature"},
        {"signed under another key", SignedView(player, "LobbyJewel", "v-k", _now, "forged-key"),
         "bad_signature"},
        {"record swapped under a signature", tampered, "bad_signature"},
        {"another player's view", SignedView(player, "LobbyJewel", "v-o", _now, kAdViewKey, other.tvUid),
         "other_player"},
        {"a view of another placement", SignedView(player, "x2_Coin", "v-p", _now), "other_placement"},
        {"a view older than any the server remembers",
         SignedView(player, "LobbyJewel", "v-old", _now - 31 * 86400), "expired"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpReply jewel = LobbyJewel(player, c.view);
        EXPECT_EQ(jewel.body["result"], false);
        EXPECT_EQ(jewel.body["data"]["reward_count"], 0);
        EXPECT_EQ(jewel.body["data"]["refusal"], c.refusal);
    }
    // The jewel's view does not buy a battery either.
    EXPECT_EQ(BatteryForVideo(player, SignedView(player, "LobbyJewel", "v-j", _now)).body["data"]["refusal"],
              "other_placement");
    EXPECT_EQ(Cash(player), cash);
    EXPECT_EQ(Battery(player), battery);
}

TEST_F(ServiceTrustTest, SocialIdIsBoundOnlyWithATokenSignedForThisDevice) {
    Session player = NewPlayer();
    Session other = NewPlayer();
    const int64_t later = _now + 3600;
    struct Case {
        const char* name;
        std::string fbUid;
        std::string token;
        const char* refusal;
    };
    const std::vector<Case> cases = {
        {"a claimed id alone", "1000001", "", "no_token"},
        {"signed under another key", "1000001", SocialToken("1000001", player.deviceId, later, "forged"),
         "bad_signature"},
        {"another device's token", "1000001", SocialToken("1000001", other.deviceId, later), "other_device"},
        {"an expired token", "1000001", SocialToken("1000001", player.deviceId, _now - 1), "expired"},
        {"another app's token", "1000001", SocialToken("1000001", player.deviceId, later, kSocialKey, "42"),
         "other_app"},
        {"a token of another id", "1000002", SocialToken("1000001", player.deviceId, later),
         "other_social_id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpReply reply = LoginWithSocial(player, c.fbUid, c.token);
        EXPECT_EQ(reply.body["social"]["bound"], false);
        EXPECT_EQ(reply.body["social"]["refusal"], c.refusal);
        // The login is the device's own player whatever the social members say.
        EXPECT_EQ(reply.body["data"]["myInfo"]["tv_uid"], player.tvUid);
    }
    HttpReply bound = LoginWithSocial(player, "1000001", SocialToken("1000001", player.deviceId, later));
    EXPECT_EQ(bound.body["social"]["bound"], true);
    EXPECT_EQ(bound.body["social"]["socialId"], "1000001");

    // Another device claiming the bound id, even with a valid token of its own, stays its own
    // player: the id never selects or merges a player.
    HttpReply claim = LoginWithSocial(other, "1000001", SocialToken("1000001", other.deviceId, later));
    EXPECT_EQ(claim.body["data"]["myInfo"]["tv_uid"], other.tvUid);
    Session fresh;
    fresh.deviceId = "device-new";
    HttpReply newcomer = LoginWithSocial(fresh, "1000001", SocialToken("1000001", "device-new", later));
    EXPECT_NE(newcomer.body["data"]["myInfo"]["tv_uid"], player.tvUid);
    EXPECT_NE(newcomer.body["data"]["myInfo"]["tv_uid"], other.tvUid);
}

}  // namespace
}  // namespace nestwell::server::test
