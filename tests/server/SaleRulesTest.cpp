// The sales as the server runs them: windows open and close on the server's clock, the free box
// and the bonus are granted once per window, the paid boxes only through the store's receipt
// check, and what the login tells the device comes from the same content the grants do.
#include <fstream>

#include "ServerFixture.h"

#include "engine/io/IsoDate.h"
#include "server/rules/SaleRules.h"

namespace nestwell::server::test {
namespace {

using nlohmann::json;

// 2027-01-15T08:00:00Z, the fixture's clock.
constexpr int64_t kNow = 1'800'000'000;

class SaleRulesTest : public ServerFixture {
protected:
    // The base SetUp comes first: it creates the content folder that WriteSales writes to and the
    // server that it restarts. Level 1 leaves the sale open to a new player.
    void SetUp() override {
        ServerFixture::SetUp();
        WriteSales(1);
    }

    // A sale from 2027-01-10 to 2027-01-20 and another in February, Black Friday on 2027-01-15
    // only, the special offer all January; paid boxes are the two sale packages of the offers.
    void WriteSales(int unlockLevel) {
        // Read from the test's source tables, not from the copy in _content. A second call, as
        // with WriteSales(3), thus starts from the unedited rows and does not erase or append on
        // top of its own earlier result.
        std::ifstream shipped(NESTWELL_SERVER_TEST_CONTENT "/server/store_offers.json");
        json offers = json::parse(shipped);
        offers["sale_packages"].erase(1);  // a row of the wrong shape, tested elsewhere
        // A copy of the first package keeps the row's shape valid; the new pid, name and price
        // tell the two apart in the checks, where 4 shows up as a pay id and 70 as the cash of the
        // last box.
        json second = offers["sale_packages"][0];
        second["pid"] = 4;
        second["name"] = "black_tier2_499";
        second["cash"] = 70;
        offers["sale_packages"].push_back(second);
        std::ofstream(_content / "server" / "store_offers.json") << offers.dump();
        // Products are named here with a "vd_" prefix, while the packages and the login carry the
        // bare name: "vd_black_tier2_499" is the package "black_tier2_499" added above.
        const json sales = {
            {"sale",
             {{"windows",
               {{{"id", "jan"}, {"start", "2027-01-10T00:00:00Z"}, {"end", "2027-01-20T00:00:00Z"}},
                {{"id", "feb"}, {"start", "2027-02-01T00:00:00Z"}, {"end", "2027-02-10T00:00:00Z"}}}},
              {"unlock_level", unlockLevel},
              {"expose_playcount", 2},
              {"free_box", {{"pid", 100}, {"coins", 700}}},
              {"paid_boxes", {"vd_black_tier1_99", "vd_black_tier2_499"}},
              {"bonus", {{"reward_id", 1001}, {"reward_cnt", 25}}}}},
            {"special_offer",
             {{"windows",
               {{{"id", "spo"}, {"start", "2027-01-01T00:00:00Z"}, {"end", "2027-02-01T00:00:00Z"}}}}}},
            {"black_friday",
             {{"windows",
               {{{"id", "bf"}, {"start", "2027-01-15T00:00:00Z"}, {"end", "2027-01-16T00:00:00Z"}}}},
              {"start_level", 7},
              {"product", "vd_black_tier1_99"}}}};
        std::ofstream(_content / "server" / "sales.json") << sales.dump();
        // Both files are closed by now, so the new server starts on complete tables. The player
        // database is kept.
        RestartServer();
    }

    // Gives the whole reply, not just its "data" as UserRecord does, because the options sit
    // beside it in "game_spec".
    json Login(const Session& s) {
        json body = Envelope(s, "/auth/login", 102);
        return Post("/auth/login", body).body;
    }
    // Option values travel as strings, hence the stoi. A missing row gives -1, which a test can
    // tell from an option that is present and "0".
    static int Option(const json& login, int oid) {
        for (const auto& row : login["game_spec"]["optionList"])
            if (row["oid"] == oid)
                return std::stoi(row["option_value"].get<std::string>());
        return -1;
    }
    // The event id follows from the order, "o1" giving "ev-o1", so separate orders are separate
    // messages.
    HttpReply Buy(const Session& s, const std::string& product, const std::string& order) {
        return Send(s, "/shop/buy/cash", 500, SignedPurchase(s, product, order, "package"), "ev-" + order);
    }
};

TEST_F(SaleRulesTest, WindowsOpenAndCloseWithTheServerClock) {
    Session player = NewPlayer();
    struct Case {
        const char* when;
        int64_t now;
        int saleSeconds;  // -1: no sale
        int blackFriday;
        int offerSeconds;
    };
    // The expected seconds are worked out from the same dates WriteSales puts in the windows.
    const int64_t saleEnd = *engine::ParseIsoDateUtc("2027-01-20T00:00:00Z");
    const int64_t offerEnd = *engine::ParseIsoDateUtc("2027-02-01T00:00:00Z");
    // At kNow the sale has 403200 s left (4 days 16 hours) and the offer 1440000 s. One second
    // before the sale ends, the offer has 12 days and 1 s, 1036801. A window includes its start
    // but not its end.
    const Case cases[] = {
        {"before every window", *engine::ParseIsoDateUtc("2026-12-31T23:59:59Z"), -1, 0, 0},
        {"inside the sale, Black Friday and the offer", kNow, int(saleEnd - kNow), 1, int(offerEnd - kNow)},
        {"the last second of the sale", saleEnd - 1, 1, 0, int(offerEnd - saleEnd + 1)},
        {"the sale's end is not inside it", saleEnd, -1, 0, int(offerEnd - saleEnd)},
        {"after every window", *engine::ParseIsoDateUtc("2027-02-10T00:00:00Z"), -1, 0, 0},
    };
    for (const Case& c : cases) {
        // The server asks for the time through a callback that reads _now, so moving the clock
        // needs no restart.
        _now = c.now;
        const json login = Login(player);
        const json& sale = login["data"]["ev_saleInfo"];
        if (c.saleSeconds < 0) {
            // A closed sale may lack the list or send it empty. `contains` is asked first because
            // indexing a const json with a missing key is undefined.
            EXPECT_TRUE(!sale.contains("expose_list") || sale["expose_list"].empty()) << c.when;
        } else {
            EXPECT_EQ(sale["remain_time"], c.saleSeconds) << c.when;
            // Stops the test here if the size is wrong, since the next lines index the list. The
            // free box comes first, then the paid boxes in the order of sales.json.
            ASSERT_EQ(sale["expose_list"].size(), 3u) << c.when;
            EXPECT_EQ(sale["expose_list"][0]["bundle_1_cnt"], 700) << c.when;
            EXPECT_EQ(sale["expose_list"][1]["name"], "black_tier1_99") << c.when;
            EXPECT_EQ(sale["expose_list"][2]["cash"], 70) << c.when;
            EXPECT_EQ(sale["expose_playcount"], 2) << c.when;
        }
        EXPECT_EQ(Option(login, 9), c.blackFriday) << c.when;
        // The start level and the product name are told at every time in the table, even outside
        // the window; only option 9 switches Black Friday on and off.
        EXPECT_EQ(Option(login, 10), 7) << c.when;
        EXPECT_EQ(login["data"]["myInfo"]["spoRemainTime"], c.offerSeconds) << c.when;
        EXPECT_EQ(login["data"]["ev_blackFridayInfo"]["name"], "black_tier1_99") << c.when;
    }
}

TEST_F(SaleRulesTest, TheFreeBoxAndTheBonusAreGrantedOncePerWindow) {
    Session player = NewPlayer();
    // Read before anything is taken, so the later check for exactly 700 more shows that the second
    // get_free paid nothing.
    const int coins = MyInfo(player)["coin"];
    // The bonus waits for all three boxes.
    EXPECT_EQ(Send(player, "/ev_sale/get_extra_reward", 514).body["result"], false);

    HttpReply free = Send(player, "/ev_sale/get_free", 514);
    EXPECT_EQ(free.body["data"]["success"], true);
    EXPECT_EQ(Send(player, "/ev_sale/get_free", 514).body["data"]["success"], false) << "once";
    EXPECT_EQ(MyInfo(player)["coin"], coins + 700);

    ASSERT_EQ(Buy(player, "vd_black_tier1_99", "o1").body["data"]["isSuccess"], true);
    EXPECT_EQ(Send(player, "/ev_sale/get_extra_reward", 514).body["result"], false) << "one paid box is left";
    ASSERT_EQ(Buy(player, "vd_black_tier2_499", "o2").body["data"]["isSuccess"], true);
    // The taken boxes come back with the next login.
    json taken = json::array();
    const json login = Login(player);
    // 100 is the free box and 4 the package added by WriteSales. A refused second get_free must
    // not leave a second 100 here.
    for (const auto& row : login["data"]["ev_saleInfo"]["purchase_list"]) taken.push_back(row["pay_id"]);
    EXPECT_EQ(taken, json::array({100, 1, 4}));

    // Read after both purchases, so the bonus alone accounts for the 25. Reward 1001 is paid into
    // "cash".
    const int cash = MyInfo(player)["cash"];
    HttpReply bonus = Send(player, "/ev_sale/get_extra_reward", 514);
    ASSERT_EQ(bonus.body["result"], true);
    EXPECT_EQ(bonus.body["data"]["rewardInfo"], json({{"reward_id", 1001}, {"reward_cnt", 25}}));
    EXPECT_EQ(Send(player, "/ev_sale/get_extra_reward", 514).body["result"], false) << "once";
    EXPECT_EQ(MyInfo(player)["cash"], cash + 25);

    // The next window starts from nothing; between windows nothing is granted.
    _now = 1'801'000'000;
    // This time is 2027-01-26, after the January window's end on the 20th and before February's
    // start.
    EXPECT_EQ(Send(player, "/ev_sale/get_free", 514).body["data"]["success"], false) << "between windows";
    // 2027-02-01 16:40 UTC, inside the February window.
    _now = 1'801'500'000;
    EXPECT_EQ(Send(player, "/ev_sale/get_free", 514).body["data"]["success"], true) << "february";
    // Only February's free box is listed; the three boxes taken in January do not carry over.
    EXPECT_EQ(Login(player)["data"]["ev_saleInfo"]["purchase_list"].size(), 1u);
}

TEST_F(SaleRulesTest, TheSaleWaitsForItsLevelAndTheOfferEndsWithItsPurchase) {
    // A new player is below level 3, so get_free must be refused although the clock is inside the
    // window.
    WriteSales(3);
    Session player = NewPlayer();
    const int coins = MyInfo(player)["coin"];
    EXPECT_EQ(Send(player, "/ev_sale/get_free", 514).body["data"]["success"], false);
    EXPECT_EQ(MyInfo(player)["coin"], coins);

    // The offer runs although the sale is still locked, so unlock_level does not hold it back.
    // Being above 0 here also proves that the 0 below comes from the purchase and not from the
    // clock.
    ASSERT_GT(Login(player)["data"]["myInfo"]["spoRemainTime"], 0);
    ASSERT_EQ(Buy(player, "vd_specialoffer_price_199", "spo-1").body["data"]["isSuccess"], true);
    EXPECT_EQ(Login(player)["data"]["myInfo"]["spoRemainTime"], 0) << "bought in this window";
}

// Needs no server: the content is loaded and the rules are asked directly.
TEST(SaleContentTest, BadWindowsAndLineUpsTurnTheirSaleOffWithAProblem) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("nestwell-sale-content-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "server");
    const json sales = {
        {"sale",
         {{"windows", {{{"id", "a"}, {"start", "27/11/2026"}, {"end", "2026-12-01T00:00:00Z"}}}},
          {"paid_boxes", {"vd_black_tier1_99", "vd_unknown"}}}},
        {"black_friday",
         {{"windows", {{{"id", "b"}, {"start", "2026-11-27"}, {"end", "2026-11-30"}}}},
          {"product", "vd_nothing"}}}};
    std::ofstream(dir / "server" / "sales.json") << sales.dump();
    ServerContent content;
    content.Load(dir);
    SaleRules rules(content);
    // A lower bound, so further problems found in this nearly empty folder do not fail the test.
    EXPECT_GE(rules.Problems().size(), 3u);
    PlayerRecord player;
    // A high level, so that the player's progress cannot be what keeps the sale away.
    player.user = {{"myInfo", {{"current_game_level", 50}}}};
    const int64_t inside = 1'795'000'000;  // 2026-11-18 .. any time; every window is off anyway
    rules.FillLoginData(player, inside);
    EXPECT_TRUE(player.user["ev_saleInfo"].empty());
    // This time is 2026-11-27T00:00:00Z, the start date of window "b", so the "0" is not a matter
    // of being too early or too late.
    EXPECT_EQ(rules.GameInfoAt(json::object(), 1'795'737'600)["optionList"][0]["option_value"], "0");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace nestwell::server::test
