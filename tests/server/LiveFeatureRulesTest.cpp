// The lucky spin, the piggy bank and party time as the server settles them: the server draws the
// spin and takes its battery, fills the piggy per clear and sells it only full, for the jewels it
// holds, and keeps the party-time streak in its windows; each grant once, in the request's unit.
#include <fstream>
#include <map>

#include "ServerFixture.h"
#include "server/rules/SpinRules.h"

namespace nestwell::server::test {
namespace {

using nlohmann::json;

// 08:00 UTC at the fixture's start; the test content's party-time window is 12:00 to 14:00.
constexpr int64_t kPartyStart = 1'800'000'000 + 4 * 3600;

class LiveFeatureRulesTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        // The piggy on from level 2, levels up to 60, and new players above party time's level.
        std::ifstream in(_content / "gamedata" / "game_info.json");
        json info = json::parse(in);
        info["optionList"] =
            json::array({json{{"oid", 1}, {"option_value", "60"}}, json{{"oid", 7}, {"option_value", "1"}},
                         json{{"oid", 8}, {"option_value", "2"}}});
        std::ofstream(_content / "gamedata" / "game_info.json") << info.dump();
        json settings = json::parse(std::ifstream(_content / "server" / "server.json"));
        settings["new_player_level"] = kStartLevel;
        std::ofstream(_content / "server" / "server.json") << settings.dump();
        RestartServer();
    }

    HttpReply End(const Session& player, bool won, int gid, int coins, const std::string& eventId = "") {
        return Send(player, "/game/end", 107,
                    {{"gid", gid},
                     {"table_version", 1},
                     {"game_result", won},
                     {"remain_items", {0, 0, 0, 0}},
                     {"earn_coins", coins},
                     {"remain_moves", 0},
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
    }
    // The player's current level as this test moved it (a login per look would end the test's
    // session after a few).
    int& Level(const Session& player) { return _levels.try_emplace(player.tvUid, _startLevel).first->second; }
    // Wins the player's current level, claiming far more coins than any level pays.
    json WinCurrent(const Session& player) {
        const int gid = Level(player)++;
        HttpReply reply = End(player, true, gid, 100000);
        EXPECT_EQ(reply.body["result"], true) << reply.text;
        return reply.body["data"];
    }
    void SetBatteries(const Session& player, int count) {
        // Videos give batteries up to the day's cap (50 in the test's table); players start with none.
        for (int i = 0; i < count; ++i) Video(player);
    }
    // One battery-for-video message with a view of its own that the ad network signed.
    HttpReply Video(const Session& player) {
        return Send(player, "/ad/view", 518, BatteryView(player, "video-" + std::to_string(++_videos)));
    }
    int _videos = 0;

    void SetStartLevel(int level) {
        json settings = json::parse(std::ifstream(_content / "server" / "server.json"));
        settings["new_player_level"] = level;
        std::ofstream(_content / "server" / "server.json") << settings.dump();
        _startLevel = level;
        RestartServer();
    }

    static constexpr int kStartLevel = 31;
    int _startLevel = kStartLevel;
    std::map<std::string, int> _levels;
};

TEST_F(LiveFeatureRulesTest, ASpinTakesOneBatteryAndGrantsTheSectorTheServerDrew) {
    Session player = NewPlayer();
    HttpReply table = Send(player, "/ev_daily_spin/info", 520);
    ASSERT_EQ(table.body["result"], true) << table.text;
    EXPECT_EQ(table.body["data"]["rewardList"].size(), 8u);
    EXPECT_EQ(table.body["data"]["canFreeSpin"], false);
    EXPECT_EQ(table.body["data"]["remainTime"], 86400 - 28800);

    SetBatteries(player, 2);
    for (int spin = 0; spin < 2; ++spin) {
        const json before = MyInfo(player);
        HttpReply reply = Send(player, "/ev_daily_spin/set", 519);
        ASSERT_EQ(reply.body["result"], true) << reply.text;
        const json sector = reply.body["data"]["rewardInfo"];
        // The draw is the server's, from its inputs alone.
        const size_t drawn =
            SpinRules::Draw(table.body["data"]["rewardList"], player.tvUid, 1'800'000'000 / 86400, spin);
        EXPECT_EQ(sector, table.body["data"]["rewardList"][drawn]);
        const json after = MyInfo(player);
        const int iid = sector["iid"], cnt = sector["cnt"];
        EXPECT_EQ(after["battery"], before["battery"].get<int>() - 1 + (iid == 1002 ? cnt : 0));
        EXPECT_EQ(after["coin"], before["coin"].get<int>() + (iid == 1000 ? cnt : 0));
        EXPECT_EQ(after["cash"], before["cash"].get<int>() + (iid == 1001 ? cnt : 0));
        EXPECT_EQ(reply.body["data"]["remain_battery"], after["battery"]);
    }
}

TEST_F(LiveFeatureRulesTest, ASpinWithoutABatteryAndAVideoPastTheCapGrantNothing) {
    Session player = NewPlayer();
    HttpReply spin = Send(player, "/ev_daily_spin/set", 519);
    EXPECT_EQ(spin.body["result"], false);
    EXPECT_EQ(spin.body["error"], 2);
    EXPECT_EQ(MyInfo(player)["battery"], 0);

    // Two videos a day, then none until the server's next day.
    json rules = json::parse(std::ifstream(_content / "server" / "spin.json"));
    rules["ad_batteries_per_day"] = 2;
    std::ofstream(_content / "server" / "spin.json") << rules.dump();
    RestartServer();
    for (int i = 0; i < 3; ++i) Video(player);
    EXPECT_EQ(MyInfo(player)["battery"], 2);
    _now += 86400;
    EXPECT_EQ(Video(player).body["result"], true);
    EXPECT_EQ(MyInfo(player)["battery"], 3);
}

TEST_F(LiveFeatureRulesTest, ASpinSentAgainUnderItsEventIdIsGrantedOnce) {
    Session player = NewPlayer();
    SetBatteries(player, 2);
    HttpReply first = Send(player, "/ev_daily_spin/set", 519, {}, "spin-event-1");
    const json after = MyInfo(player);
    HttpReply again = Send(player, "/ev_daily_spin/set", 519, {}, "spin-event-1");
    EXPECT_EQ(again.body["data"], first.body["data"]);
    EXPECT_EQ(MyInfo(player), after);
}

TEST_F(LiveFeatureRulesTest, AMalformedSpinTableFallsBackToTheBuiltInWheel) {
    for (const json& rows :
         {json::array(), json::array({{{"sid", 1}, {"iid", 5}, {"cnt", 1}, {"prob_rate", 1}}}),
          json("eight sectors")}) {
        std::ofstream(_content / "server" / "spin.json") << json{{"rewardList", rows}}.dump();
        RestartServer();
        Session player = NewPlayer();
        const json table = Send(player, "/ev_daily_spin/info", 520).body["data"]["rewardList"];
        ASSERT_EQ(table.size(), 8u) << rows.dump();
        for (const json& sector : table) EXPECT_GE(sector["iid"].get<int>(), 1000) << rows.dump();
    }
}

TEST_F(LiveFeatureRulesTest, ThePiggyFillsPerClearUpToItsNeedAndSellsOnlyFullForWhatItHolds) {
    Session player = NewPlayer();
    auto piggy = [&] { return Send(player, "/ev_piggy_bank/info", 505).body["data"]; };
    EXPECT_EQ(piggy()["code"], 100);
    EXPECT_EQ(piggy()["piggySavedCoin"], 0);

    // Not full: the store's payment is refused by the server and nothing is granted.
    const json notFull = Send(player, "/shop/buy/cash", 500,
                              SignedPurchase(player, "vd_piggy_bank_299", "piggy-order-0", "package"))
                             .body["data"];
    EXPECT_EQ(notFull["isSuccess"], false);
    EXPECT_EQ(notFull["refusal"], "piggy_not_full");

    // 40 a clear, held at the need of 90 (below the popup's old floor of 400).
    for (int expected : {40, 80, 90, 90}) {
        WinCurrent(player);
        EXPECT_EQ(piggy()["piggySavedCoin"], expected);
    }
    // A lost level adds nothing.
    End(player, false, Level(player), 0);
    EXPECT_EQ(piggy()["piggySavedCoin"], 90);

    const int jewels = MyInfo(player)["cash"];
    const json purchase = SignedPurchase(player, "vd_piggy_bank_299", "piggy-order-1", "package");
    HttpReply bought = Send(player, "/shop/buy/cash", 500, purchase);
    ASSERT_EQ(bought.body["data"]["isSuccess"], true) << bought.text;
    EXPECT_EQ(bought.body["data"]["granted"], json::array({{{"reward_id", 1001}, {"reward_cnt", 90}}}));
    EXPECT_EQ(MyInfo(player)["cash"], jewels + 90);
    EXPECT_EQ(piggy()["piggySavedCoin"], 0);
    EXPECT_EQ(piggy()["piggyNum"], 2);
    // The same order again answers as before and grants nothing more.
    HttpReply again = Send(player, "/shop/buy/cash", 500, purchase);
    EXPECT_EQ(again.body["data"], bought.body["data"]);
    EXPECT_EQ(MyInfo(player)["cash"], jewels + 90);
}

TEST_F(LiveFeatureRulesTest, ThePiggyIsOffBelowItsStartLevel) {
    SetStartLevel(1);
    Session player = NewPlayer();
    EXPECT_EQ(Send(player, "/ev_piggy_bank/info", 505).body["data"]["code"], 101);
    WinCurrent(player);  // level 1: below the start level 2, nothing saved
    const json now = Send(player, "/ev_piggy_bank/info", 505).body["data"];
    EXPECT_EQ(now["code"], 100);
    EXPECT_EQ(now["piggySavedCoin"], 0);
}

TEST_F(LiveFeatureRulesTest, PartyTimeRunsInItsWindowAndItsStepMultipliesTheClearCoins) {
    Session player = NewPlayer();
    auto info = [&] { return Send(player, "/ev_one_clear/info", 505).body["data"]; };
    // Before the window: not party time, and clears pay the plain cap.
    EXPECT_EQ(info()["code"], 103);
    EXPECT_EQ(info()["oneClearReainTime"], 0);
    json plain = WinCurrent(player);
    EXPECT_EQ(plain["oneClearResult"]["data"]["available"], false);

    _now = kPartyStart + 600;
    EXPECT_EQ(info()["code"], 100);
    EXPECT_EQ(info()["oneClearReainTime"], 7200 - 600);
    // Steps 1, 2, 3, 3; each clear may pay its level's cap times the factor of the step it was
    // played at (basic coins of the level's difficulty, plus half).
    const float factors[] = {1.0f, 1.3f, 1.5f, 2.0f};
    const int basicCoins[] = {20, 30, 40, 50};
    int step = 0;
    for (int expectedStep : {1, 2, 3, 3}) {
        const int gid = Level(player);
        json level =
            json::parse(std::ifstream(_content / "levels" / ("level_00" + std::to_string(gid) + ".json")));
        const int basic = basicCoins[std::min(level["difficulty"].get<int>(), 3)];
        const json data = WinCurrent(player);
        EXPECT_EQ(data["user_earn_coins"],
                  static_cast<int>(factors[step] * static_cast<float>(basic + basic / 2)));
        EXPECT_EQ(data["oneClearResult"]["data"]["step"], expectedStep);
        EXPECT_EQ(data["oneClearResult"]["data"]["oneClearReainTime"], 7200 - 600);
        step = expectedStep;
    }
    EXPECT_EQ(info()["oneClearStep"], 3);
    // A loss (or a quit) ends the streak; a new window starts from 0 again.
    const json lost = End(player, false, Level(player), 0).body["data"];
    EXPECT_EQ(lost["oneClearResult"]["data"]["step"], 0);
    EXPECT_EQ(lost["oneClearResult"]["code"], 101);
    WinCurrent(player);
    EXPECT_EQ(info()["oneClearStep"], 1);
    _now = kPartyStart + 86400;
    EXPECT_EQ(info()["oneClearStep"], 0);
}

TEST_F(LiveFeatureRulesTest, PartyTimeIsClosedUpToLevelThirty) {
    SetStartLevel(30);
    _now = kPartyStart;
    Session player = NewPlayer();
    EXPECT_EQ(Send(player, "/ev_one_clear/info", 505).body["data"]["code"], 103);
    // The clear at level 30 is played outside party time; the next one (level 31) is in it.
    EXPECT_EQ(WinCurrent(player)["oneClearResult"]["data"]["available"], false);
    EXPECT_EQ(WinCurrent(player)["oneClearResult"]["data"]["step"], 1);
}

}  // namespace
}  // namespace nestwell::server::test
