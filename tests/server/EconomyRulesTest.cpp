// Jewels and goods as the server settles them: shop prices, jewel uses, store purchases and the
// enciphered offer-wall reward.
#include "ServerFixture.h"

#include "engine/io/Aes128Cbc.h"

namespace nestwell::server::test {
namespace {

using nlohmann::json;

// Drives a running server through its HTTP messages and checks that jewels, items and coins move
// by the server's own figures, whatever the client sends. A test opens a fresh player with
// NewPlayer, reads the balances with MyInfo, sends requests through Send or SendOfferwall and
// reads the balances again, so that replies are checked against the stored state. Calls within a
// test mostly share one player, so their order decides what that player can still afford.
class EconomyRulesTest : public ServerFixture {};

TEST_F(EconomyRulesTest, ItemBuyChargesTheShopPrice) {
    // The shop rows price item i at 10 + i, 25 + i and 40 + i jewels for 1, 3 and 5 pieces.
    struct Case {
        int iid, bundle, pieces, price;
    };
    // By the row formula item 2 costs 10 + 2 = 12, item 6 costs 25 + 6 = 31 and item 8 costs 40 +
    // 8 = 48.
    const Case cases[] = {{2, 1, 1, 12}, {6, 2, 3, 31}, {8, 3, 5, 48}};
    for (const Case& c : cases) {
        // The three prices add up to 91, more than the 50 jewels a new player has, so each case
        // needs its own player.
        Session player = NewPlayer();
        json before = MyInfo(player);
        HttpReply reply = Send(player, "/item/buy", 305, {{"iid", c.iid}, {"bundle_id", c.bundle}});
        EXPECT_EQ(reply.body["result"], true) << c.iid;
        json after = MyInfo(player);
        EXPECT_EQ(after["cash"], before["cash"].get<int>() - c.price) << c.iid;
        EXPECT_EQ(Item(after, c.iid), Item(before, c.iid) + c.pieces) << c.iid;
        EXPECT_EQ(reply.body["data"]["remain_cash"], after["cash"]) << c.iid;
        EXPECT_EQ(reply.body["data"]["remain_item"], Item(after, c.iid)) << c.iid;
    }
}

TEST_F(EconomyRulesTest, ItemBuyBeyondTheJewelsOrTheShopChangesNothing) {
    Session player = NewPlayer();  // 50 jewels
    // ASSERT, because the refusals below rely on only 50 - 48 = 2 jewels being left.
    ASSERT_EQ(Send(player, "/item/buy", 305, {{"iid", 8}, {"bundle_id", 3}}).body["result"], true);  // 48
    json before = MyInfo(player);
    // The first pair is a real offer at 12 jewels, too dear for the 2 left; bundles 4 and 0 lie
    // outside the 1 to 3 that the shop rows cover.
    for (auto [iid, bundle] : {std::pair{2, 1}, {9, 1}, {2, 4}, {2, 0}}) {
        HttpReply reply = Send(player, "/item/buy", 305, {{"iid", iid}, {"bundle_id", bundle}});
        EXPECT_EQ(reply.body["result"], false) << iid << "/" << bundle;
    }
    // Comparing the whole object means a refused buy may not alter any field of it, not just the
    // jewels.
    EXPECT_EQ(MyInfo(player), before);
}

TEST_F(EconomyRulesTest, JewelUsesCostTheServersPrice) {
    Session player = NewPlayer();
    // Type 1 takes all 50 jewels of a new player, so the later uses in this test meet a balance of
    // 0.
    HttpReply move5 = Send(player, "/cash/use", 502, {{"type", 1}});
    EXPECT_EQ(move5.body["result"], true);
    EXPECT_EQ(move5.body["remain_cash"], 0);
    HttpReply lives = Send(player, "/cash/use", 502, {{"type", 3}});
    EXPECT_EQ(lives.body["result"], false);
    EXPECT_EQ(lives.body["error"], 2);
    EXPECT_EQ(lives.body["remain_cash"], 0);
    EXPECT_EQ(Send(player, "/cash/use", 502, {{"type", 10}}).body["result"], false);
}

TEST_F(EconomyRulesTest, StorePurchaseGrantsTheCatalogueOnceAndRefusesUnknownGoods) {
    Session player = NewPlayer();
    json before = MyInfo(player);
    json fields = SignedPurchase(player, "qx_a_jewel_299", "order-1", "cash");
    HttpReply bought = Send(player, "/shop/buy/cash", 500, fields);
    EXPECT_EQ(bought.body["result"], true);
    EXPECT_EQ(bought.body["data"]["isSuccess"], true);
    EXPECT_EQ(MyInfo(player)["cash"], before["cash"].get<int>() + 100);
    EXPECT_EQ(MyInfo(player)["pay_count"], 1);
    // The same order again answers as the first and grants nothing; goods that are not on sale
    // are refused.
    EXPECT_EQ(Send(player, "/shop/buy/cash", 500, fields).body, bought.body);
    // A new order id keeps this from being answered as a repeat of order-1, so the refusal comes
    // from the goods.
    fields = SignedPurchase(player, "qx_a_jewel_999999", "order-2", "cash");
    EXPECT_EQ(Send(player, "/shop/buy/cash", 500, fields).body["data"]["isSuccess"], false);
    EXPECT_EQ(MyInfo(player)["cash"], before["cash"].get<int>() + 100);
    EXPECT_EQ(MyInfo(player)["pay_count"], 1);
}

TEST_F(EconomyRulesTest, AdvertisementRewardsAreTheServers) {
    Session player = NewPlayer();
    json before = MyInfo(player);
    EXPECT_EQ(Send(player, "/ad/view", 307, {{"aid", 1}}).body["result"], true);
    // A reward for a video needs the ad network's signed view.
    EXPECT_EQ(Send(player, "/ad/view", 518, {{"aid", 1}}).body["result"], false);
    EXPECT_EQ(Send(player, "/ad/get_reward_new", 307, {{"aid", 7}}).body["data"]["reward_count"], 0);
    json battery = SignedView(player, "Spin", "view-b", _now);
    battery["aid"] = 1;
    EXPECT_EQ(Send(player, "/ad/view", 518, battery).body["result"], true);
    json view = SignedView(player, "LobbyJewel", "view-j", _now);
    view["aid"] = 7;
    HttpReply jewel = Send(player, "/ad/get_reward_new", 307, view);
    EXPECT_EQ(jewel.body["data"]["reward_count"], 1);
    EXPECT_EQ(Send(player, "/user/get_coins", 516, {{"coins", 100000}}).body["result"], false);
    json after = MyInfo(player);
    // Two /ad/view calls succeeded, yet the battery rises by 1: the 307 message is only
    // acknowledged, and the signed 518 view is what pays.
    EXPECT_EQ(after["battery"], before["battery"].get<int>() + 1);
    EXPECT_EQ(after["cash"], before["cash"].get<int>() + 1);
    EXPECT_EQ(after["coin"], before["coin"]);
}

// The offer wall's request travels enciphered; the request cipher is the server's setting.
TEST_F(EconomyRulesTest, OfferwallRewardIsDecipheredWithTheServersCipherOnly) {
    Session player = NewPlayer();
    const int cash = MyInfo(player)["cash"];
    json callbacks = json::array({OfferwallCallback(player, "tx-1", 25)});
    // The last argument replaces the default cipher key; a body enciphered with another key gets
    // 400 and pays nothing.
    EXPECT_EQ(SendOfferwall(player, 25, callbacks, "0123456789abcdef").status, 400);
    EXPECT_EQ(MyInfo(player)["cash"], cash);
    HttpReply reply = SendOfferwall(player, 25, callbacks);
    ASSERT_EQ(reply.status, 200) << reply.text;
    EXPECT_EQ(reply.body["result"], true);
    EXPECT_EQ(reply.body["remain_cash"], cash + 25);
    Session forged = player;
    // Keeps the real token's length, so the two differ in content only.
    forged.token = std::string(player.token.size(), '0');
    // tx-2 has not been used before, so the 401 cannot come from a repeated transaction; the final
    // check still finds only the 25 of tx-1.
    EXPECT_EQ(SendOfferwall(forged, 25, json::array({OfferwallCallback(player, "tx-2", 25)})).status, 401);
    EXPECT_EQ(MyInfo(player)["cash"], cash + 25);
}

}  // namespace
}  // namespace nestwell::server::test
