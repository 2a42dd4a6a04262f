// Store purchases as the server settles them: only a purchase record the platform store signed,
// for the player who sends it and the product it names, is granted; each order once for all
// players; the grant comes from the server's own product table and the answer carries it.
#include "ServerFixture.h"

namespace nestwell::server::test {
namespace {

using nlohmann::json;

class StorePurchaseTest : public ServerFixture {
protected:
    static json Balances(const json& info) {
        json items = json::object();
        for (int iid = 2; iid <= 8; ++iid) items[std::to_string(iid)] = Item(info, iid);
        return {{"coin", info["coin"]},
                {"cash", info["cash"]},
                {"battery", info["battery"]},
                {"pay_count", info["pay_count"]},
                {"items", items}};
    }
};

TEST_F(StorePurchaseTest, RecordsThatAreNotThePlayersOwnPurchaseGrantNothing) {
    Session player = NewPlayer();
    Session other = NewPlayer();
    struct Case {
        const char* what;
        json fields;
        const char* refusal;
    };
    json tampered = SignedPurchase(player, "qx_a_jewel_299", "order-t", "cash");
    tampered["purchase_data"] = tampered["purchase_data"].get<std::string>().replace(
        tampered["purchase_data"].get<std::string>().find("jewel_299"), 9, "jewel_999");
    tampered["productID"] = "qx_a_jewel_999";
    json unsigned_ = SignedPurchase(player, "qx_a_jewel_299", "order-u", "cash");
    unsigned_["data_signature"] = "";
    const Case cases[] = {
        {"signed under another key",
         SignedPurchase(player, "qx_a_jewel_299", "order-f", "cash", "forged-key"), "bad_signature"},
        {"a record changed after signing", tampered, "bad_signature"},
        {"no signature", unsigned_, "bad_signature"},
        {"another player's purchase",
         SignedPurchase(player, "qx_a_jewel_299", "order-o", "cash", kReceiptKey, other.tvUid),
         "other_player"},
        {"a record of another product",
         [&] {
             json f = SignedPurchase(player, "qx_a_coin_299", "order-p", "cash");
             f["productID"] = "qx_a_jewel_299";
             return f;
         }(),
         "product_mismatch"},
        {"a product the store does not sell", SignedPurchase(player, "qx_a_jewel_1", "order-n", "cash"),
         "unknown_product"},
    };
    const json before = Balances(MyInfo(player));
    for (const Case& c : cases) {
        HttpReply reply = Send(player, "/shop/buy/cash", 500, c.fields);
        EXPECT_EQ(reply.status, 200) << c.what;
        EXPECT_EQ(reply.body["data"]["isSuccess"], false) << c.what;
        EXPECT_EQ(reply.body["data"]["refusal"], c.refusal) << c.what;
        EXPECT_EQ(reply.body["data"]["remain_cash"], before["cash"]) << c.what;
    }
    EXPECT_EQ(Balances(MyInfo(player)), before);
}

TEST_F(StorePurchaseTest, AnOrderIsGrantedOnceForAllPlayersAndAnsweredAsTheFirstTime) {
    Session buyer = NewPlayer();
    Session other = NewPlayer();
    const json fields = SignedPurchase(buyer, "qx_a_jewel_299", "order-7", "cash");
    const int cash = MyInfo(buyer)["cash"];
    HttpReply first = Send(buyer, "/shop/buy/cash", 500, fields, "event-1");
    ASSERT_EQ(first.body["data"]["isSuccess"], true);
    EXPECT_EQ(first.body["data"]["orderId"], "order-7");
    EXPECT_EQ(first.body["data"]["remain_cash"], cash + 100);

    // Delivered again in a new message (the store's re-delivery), and after a restart.
    EXPECT_EQ(Send(buyer, "/shop/buy/cash", 500, fields, "event-2").body, first.body);
    RestartServer();
    EXPECT_EQ(Send(buyer, "/shop/buy/cash", 500, fields, "event-3").body, first.body);
    EXPECT_EQ(MyInfo(buyer)["cash"], cash + 100);
    EXPECT_EQ(MyInfo(buyer)["pay_count"], 1);

    // The same record from another player is not that player's purchase.
    const int otherCash = MyInfo(other)["cash"];
    HttpReply stolen = Send(other, "/shop/buy/cash", 500, fields);
    EXPECT_EQ(stolen.body["data"]["isSuccess"], false);
    EXPECT_EQ(stolen.body["data"]["refusal"], "other_player");
    EXPECT_EQ(MyInfo(other)["cash"], otherCash);
}

TEST_F(StorePurchaseTest, EveryOfferKindGrantsTheServersTableAndAnswersTheRecord) {
    // The test content: packs of 1000 coins, 100 jewels, 10 batteries; a bundle package of 30
    // jewels, 200 coins and boosters 6/7/8 x1/2/3 (its fifth bundle is not the store's to give);
    // a special offer of 40 jewels, 300 coins, hammer x1 and its fifth bundle, rocket x2; a starter
    // pack of 15 jewels, 100 coins, wild x1; the VIP pass; a sale box of 5 jewels, 2 batteries
    // and an hour of unlimited life (which the device keeps).
    struct Case {
        const char* product;
        const char* kind;
        int coin, cash, battery;
        std::map<int, int> items;
        json granted;
        bool vip;
    };
    const Case cases[] = {
        {"qx_a_coin_299",
         "coin",
         1000,
         0,
         0,
         {},
         json::array({{{"reward_id", 1000}, {"reward_cnt", 1000}}}),
         false},
        {"qx_a_jewel_299",
         "cash",
         0,
         100,
         0,
         {},
         json::array({{{"reward_id", 1001}, {"reward_cnt", 100}}}),
         false},
        {"qx_a_battery_299",
         "battery",
         0,
         0,
         10,
         {},
         json::array({{{"reward_id", 1002}, {"reward_cnt", 10}}}),
         false},
        {"qx_a_package_499",
         "package",
         200,
         30,
         0,
         {{6, 1}, {7, 2}, {8, 3}},
         json::array({{{"reward_id", 1001}, {"reward_cnt", 30}},
                      {{"reward_id", 1000}, {"reward_cnt", 200}},
                      {{"reward_id", 6}, {"reward_cnt", 1}},
                      {{"reward_id", 7}, {"reward_cnt", 2}},
                      {{"reward_id", 8}, {"reward_cnt", 3}}}),
         false},
        {"vd_specialoffer_price_199",
         "spo",
         300,
         40,
         0,
         {{2, 1}, {3, 2}},
         json::array({{{"reward_id", 1001}, {"reward_cnt", 40}},
                      {{"reward_id", 1000}, {"reward_cnt", 300}},
                      {{"reward_id", 2}, {"reward_cnt", 1}},
                      {{"reward_id", 3}, {"reward_cnt", 2}}}),
         false},
        {"qx_a_package_starter",
         "package",
         100,
         15,
         0,
         {{8, 1}},
         json::array({{{"reward_id", 1001}, {"reward_cnt", 15}},
                      {{"reward_id", 1000}, {"reward_cnt", 100}},
                      {{"reward_id", 8}, {"reward_cnt", 1}}}),
         false},
        {"vd_vip_pass", "seasonpass", 0, 0, 0, {}, json::array(), true},
        {"vd_black_tier1_99",
         "package",
         0,
         5,
         2,
         {},
         json::array({{{"reward_id", 1001}, {"reward_cnt", 5}},
                      {{"reward_id", 1002}, {"reward_cnt", 2}},
                      {{"reward_id", 19}, {"reward_cnt", 3600}}}),
         false},
    };
    int order = 0;
    for (const Case& c : cases) {
        Session player = NewPlayer();
        const json before = Balances(MyInfo(player));
        // The purchase kind the client claims does not change what the server grants.
        HttpReply reply = Send(player, "/shop/buy/cash", 500,
                               SignedPurchase(player, c.product, "kind-" + std::to_string(++order), "coin"));
        const json& data = reply.body["data"];
        ASSERT_EQ(data["isSuccess"], true) << c.product;
        EXPECT_EQ(data["purchase_type"], c.kind) << c.product;
        EXPECT_EQ(data["granted"], c.granted) << c.product;
        EXPECT_EQ(data["isVIP"], c.vip) << c.product;
        json expected = before;
        expected["coin"] = before["coin"].get<int>() + c.coin;
        expected["cash"] = before["cash"].get<int>() + c.cash;
        expected["battery"] = before["battery"].get<int>() + c.battery;
        expected["pay_count"] = before["pay_count"].get<int>() + 1;
        for (const auto& [iid, count] : c.items)
            expected["items"][std::to_string(iid)] = before["items"][std::to_string(iid)].get<int>() + count;
        const json after = Balances(MyInfo(player));
        EXPECT_EQ(after, expected) << c.product;
        EXPECT_EQ(data["remain_coin"], after["coin"]) << c.product;
        EXPECT_EQ(data["remain_cash"], after["cash"]) << c.product;
        EXPECT_EQ(data["remain_battery"], after["battery"]) << c.product;
    }
}

}  // namespace
}  // namespace nestwell::server::test
