// What the messages' replies and failures do to the game's data: confirmed, refused by the
// server, not delivered.
#include "NetFixture.h"
#include "data/DataManager.h"
#include "data/records/GameOptionInfo.h"
#include "net/NetworkMessageFunctions.h"

namespace net_test {
namespace {

using NMF = NetworkMessageFunctions;

// Each test drives a message function through the whole path from send to callback, answers it by
// hand or leaves it undelivered, and checks what changed in the player's data, on the recorded
// screen events and in the callback. Three outcomes are told apart: a confirming reply, a refusing
// one (a false result or an error body), and no delivery, which leaves must-send messages in the
// core's store. Answered and Offline produce these outcomes, and Reply builds the bodies. Player
// data, hooks, screen events and the store are shared state, so tests that send repeatedly reset
// what they compare and empty the store before expecting a single request.
class MessageEffectsTest : public NetFixture {
protected:
    // The fixture's own set-up has to run first. The balances of 1000 coins and 100 jewels are the
    // base of later sums, such as 100 - 30 = 70 after a purchase, and the client is touched last
    // so that it exists before a test installs hooks.
    void SetUp() override {
        NetFixture::SetUp();
        DataManager::Instance();
        Player().SetCoin(1000);
        Player().SetCash(100);
        Client();
    }
    static UserInfo& Player() { return DataManager::MyInfo(); }
    // Returns -1 when the player has no record of the item, so a missing record can't pass for a
    // stock of 0.
    static int32_t Count(int32_t iid) {
        const MyItemInfo* item = Player().GetMyItemInfo(iid);
        return item ? item->ItemCount() : -1;
    }
    // Sends through the pump and answers with `body` (HTTP 200).
    void Answered(const std::function<void()>& send, const std::string& body) {
        // Needs exactly one request in flight after the pump, so a message left in the store by an
        // earlier offline send has to be cleared beforehand. The ASSERT ends only this helper: on
        // a failure the calling test goes on, with its callback not yet answered.
        send();
        Pump();
        ASSERT_EQ(Pending().size(), 1u);
        Answer(*Pending()[0], 200, body);
    }
    // Sends while the device is offline: nothing reaches the server.
    void Offline(const std::function<void()>& send) {
        // Reachability is restored before the check, so the rest of the test runs online again. A
        // must-send message stays in the store afterwards and would go out with a later pump
        // unless the test clears it.
        engine::Reachability::SetReachable(false);
        send();
        Pump(5);
        engine::Reachability::SetReachable(true);
        EXPECT_TRUE(Pending().empty());
    }
    static std::string Reply(bool result, nlohmann::json data = nullptr) {
        // A refusal carries error 2 and a confirmation 0. With no data argument the body has no
        // "data" member at all, which is different from an empty one.
        nlohmann::json body = {{"result", result}, {"messageIdx", 0}, {"error", result ? 0 : 2}};
        if (!data.is_null())
            body["data"] = std::move(data);
        return body.dump();
    }
};

// Runs one level start through all three outcomes. The device takes boosters itself only if the
// message is undelivered; with a reply of either kind the stock named there replaces the device's.
TEST_F(MessageEffectsTest, LevelStartCountsTriesAndTakesBoostersOnlyWhenUndelivered) {
    Player().SetItemCount(6, 3);
    Player().SetItemCount(7, 3);
    Player().SetItemCount(8, 3);
    // Each pair is an item id and its tutorial flag, and the closing true is what later appears as
    // special_ball_move3 = 1 in the stored message.
    Client().messageHooks().levelStartChoices = [] {
        return LevelStartChoices{{{6, false}, {7, true}, {8, false}}, true};
    };
    std::vector<bool> answers;
    // The level id is captured by value because the returned function runs after this lambda has
    // ended, while the answers are collected in the test's own vector.
    auto start = [&](int32_t gid) {
        return [&answers, gid] { NMF::Net_LevelStart(gid, [&](bool ok) { answers.push_back(ok); }); };
    };

    // All three boosters drop from 3 to 2, but by two routes: 6 and 8 in the fall-back, 7 at the
    // start itself.
    Offline(start(12));
    EXPECT_EQ(DataManager::StatisticInfo().current_level_try_count, 1);
    EXPECT_EQ(Count(6), 2);  // marked: taken by the offline fall-back
    EXPECT_EQ(Count(7), 2);  // tutorial booster: taken at the start, not marked, not taken twice
    EXPECT_EQ(Count(8), 2);
    // The message is read from the store as it would be sent later. Item 7 appears as 0 although
    // one was taken, so the server is told only of the two marked boosters.
    auto stored = Core().mustSendMsgQ.begin()->second->ToJson();
    EXPECT_EQ(stored["special_ball_1"], 1);
    EXPECT_EQ(stored["special_ball_2"], 0);
    EXPECT_EQ(stored["special_ball_3"], 1);
    EXPECT_EQ(stored["special_ball_move3"], 1);
    // Without this the stored start would go out next to the new one, and Answered would find more
    // than one request.
    Core().mustSendMsgQ.clear();

    // Confirmed: the server's stock and the live events' counts.
    int32_t tries = 0;
    Client().messageHooks().levelStartLiveEvents = [&](int32_t t, int32_t, int32_t) { tries = t; };
    // The second start of level 12 takes its try count of 2 from the reply, and the live events
    // hear the same number. The stock becomes 5, not the device's 2 less another booster.
    Answered(start(12), Reply(true, {{"remainItems", {5, 5, 5}}, {"game_try_count", 2}}));
    EXPECT_EQ(DataManager::StatisticInfo().current_level_try_count, 2);
    EXPECT_EQ(Count(6), 5);
    EXPECT_EQ(tries, 2);

    // Refused: nothing taken on the device, the server's stock stands, no live-event counts.
    tries = 0;
    // A different level begins its count at 1 again instead of going on from 2. The stock in a
    // refusal is still applied, hence 4.
    Answered(start(13), Reply(false, {{"remainItems", {4, 4, 4}}}));
    EXPECT_EQ(DataManager::StatisticInfo().current_level_try_count, 1);
    EXPECT_EQ(Count(6), 4);
    EXPECT_EQ(tries, 0);
    // The order is offline, confirmed, refused: an undelivered start is answered with false just
    // like a refused one, although its boosters were taken.
    EXPECT_EQ(answers, (std::vector<bool>{false, true, false}));
}

// League and season progress each depend on a confirmed, won level and on a start level of their
// own. The three won cases bracket these: level 20 counts for neither, 27 for the league only, 40
// for both.
TEST_F(MessageEffectsTest, LevelEndAppliesLeagueAndSeasonOnlyForWonLevelsFromTheirStartLevels) {
    struct Case {
        const char* name;
        int32_t gid;
        bool won;
        bool result;
        // These are expected call counts of the hooks. A reset of the added season points is
        // expected when the level was lost or the server refused, but not for a confirmed win
        // below the season's start level.
        int league, season, reset;
    } cases[] = {
        {"won above both start levels", 40, true, true, 1, 1, 0},
        {"won below the league start", 20, true, true, 0, 0, 0},
        {"won between the two start levels", 27, true, true, 1, 0, 0},
        {"lost", 40, false, true, 0, 0, 1},
        {"refused", 40, true, false, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int league = 0, season = 0, reset = 0;
        // The hooks are set anew for each case because they count into variables that live for one
        // iteration only.
        NetworkMessageHooks& hooks = Client().messageHooks();
        hooks.updateLeagueInfo = [&](const LeagueGameEndData&) { ++league; };
        hooks.updateSeasonPassInfo = [&](const SeasonPassGameEndData&) { ++season; };
        hooks.resetSeasonPassAddedPoint = [&] { ++reset; };
        NetLevelEndParams params;
        params.gid = c.gid;
        params.gameResult = c.won;
        params.earnCoins = 77;
        // The starting value matches no expected answer, so a callback that is never called fails
        // the comparison.
        std::pair<NetDelivery, int32_t> answer{NetDelivery::Kept, -1};
        // The reply has league and season parts in every case, so a count of 0 comes from the
        // client's own conditions and not from absent data. The server's 60 coins differ from the
        // 77 sent, which shows whose figure reaches the callback.
        Answered(
            [&] {
                NMF::Net_LevelEnd(params, [&](NetDelivery delivery, int32_t coins) {
                    answer = {delivery, coins};
                });
            },
            Reply(c.result, {{"user_earn_coins", 60},
                             {"remainItems", {1, 2, 3, 4}},
                             {"leagueResult", {{"addedLeaguePoint", 5}}},
                             {"seasonResult", {{"addedSeasonPoint", 5}}}}));
        EXPECT_EQ(league, c.league);
        EXPECT_EQ(season, c.season);
        EXPECT_EQ(reset, c.reset);
        // A refusal grants nothing, whatever coins its reply names.
        EXPECT_EQ(answer, c.result ? std::make_pair(NetDelivery::Confirmed, 60)
                                   : std::make_pair(NetDelivery::Refused, 0));
        // The last entry of remainItems {1, 2, 3, 4} belongs to item 5. It is applied in all five
        // cases, the refused one included.
        EXPECT_EQ(Count(5), 4);  // the server's item stock
    }
    // Starts as Confirmed with -1 so that both halves have to be overwritten by the callback.
    std::pair<NetDelivery, int32_t> offline{NetDelivery::Confirmed, -1};
    NetLevelEndParams params;
    params.earnCoins = 77;
    Offline([&] {
        NMF::Net_LevelEnd(params, [&](NetDelivery delivery, int32_t coins) { offline = {delivery, coins}; });
    });
    // With no reply to name an amount, the device's own 77 coins are reported, marked as kept for
    // later delivery.
    EXPECT_EQ(offline, std::make_pair(NetDelivery::Kept, 77));
}

// The multiplier applies only with a watched ad. Paying with jewels adds the clear coins once
// more, 9 for 9 whatever the multiplier, and with neither the extra is 0.
TEST_F(MessageEffectsTest, OfflineExtraCoinsRoundHalfToEven) {
    struct Case {
        float adClearCoin;
        int32_t earnCoins;
        bool watchAd, useCash;
        // The expected extra. For 7 coins at 1.5, 10.5 rounds to the even 10 and 10 - 7 = 3, where
        // rounding half up would give 4. Rounding the extra alone would turn 3.5 into 4 as well.
        // For 145, 217.5 rounds to 218 and leaves 73.
        int32_t extra;
    } cases[] = {{2.0f, 40, true, false, 40},
                 // The raised coins are rounded (the figure the success popup shows), then the
                 // clear coins taken off: 7.5 -> 8 gives 3, 10.5 -> 10 gives 3.
                 {1.5f, 5, true, false, 3},
                 {1.5f, 7, true, false, 3},
                 {1.5f, 145, true, false, 73},
                 {1.5f, 9, false, true, 9},
                 {1.5f, 9, false, false, 0}};
    for (const Case& c : cases) {
        DataManager::GameInfo().gameResultCalcTable.adClearCoin = c.adClearCoin;
        // Since 0 is a valid result, -1 marks a callback that was not called.
        int32_t extra = -1;
        Offline([&] {
            NMF::Net_LevelEnd_ExtraCoins(1, c.earnCoins, c.watchAd, c.useCash,
                                         [&](bool, int32_t e) { extra = e; });
        });
        EXPECT_EQ(extra, c.extra) << c.adClearCoin << " x " << c.earnCoins;
    }
}

// The three purchase messages have different callbacks, so each entry wraps its own into a plain
// yes or no and the same three outcomes can be run over all of them.
TEST_F(MessageEffectsTest, OfflineFirstPurchasesSpendOnTheDeviceOnlyWhenUndelivered) {
    // Each purchase costs 30 jewels; the device starts with 100.
    struct Case {
        const char* name;
        std::function<void(std::function<void(bool)>)> buy;
    } purchases[] = {
        {"in-level item",
         [](std::function<void(bool)> done) {
             NMF::Net_IngameItemPurchase(2, 1, 30, [done](bool ok, int32_t, int32_t) { done(ok); });
         }},
        {"jewels for moves",
         [](std::function<void(bool)> done) { NMF::Net_UseJewel(Enum_JewelUseType::Move5, 30, done); }},
        {"decoration for jewels",
         [](std::function<void(bool)> done) {
             NMF::Net_SelectEpisodeSlot(1, 1, 0, 0, 30, EnumSlotPayType::Jewel, 1,
                                        [done](bool ok, int32_t, int32_t) { done(ok); });
         }},
    };
    for (const Case& p : purchases) {
        SCOPED_TRACE(p.name);
        bool granted = false;
        // Captures by reference, so every use of it writes to the flag of the current purchase.
        auto buy = [&] { p.buy([&](bool ok) { granted = ok; }); };

        Player().SetCash(100);
        // Undelivered, the device grants the purchase and pays by itself: 100 - 30 = 70. The
        // message stays stored for the server to hear of it later.
        Offline(buy);
        EXPECT_TRUE(granted);
        EXPECT_EQ(Player().GetCash(), 70);
        Core().mustSendMsgQ.clear();

        // Refused in the reply: nothing spent, the server's jewels stand.
        Player().SetCash(100);
        // Set to true first, so that the refusal has to reach the callback and write false.
        granted = true;
        Answered(buy, Reply(false, {{"remain_cash", 90}, {"remain_coin", 1000}}));
        EXPECT_FALSE(granted);
        // The jewel-use message leaves the device's 100 alone even though the reply names 90; the
        // other two take over the server's figure. Names are compared as strings because comparing
        // two char pointers would compare addresses.
        EXPECT_EQ(Player().GetCash(), p.name == std::string("jewels for moves") ? 100 : 90);

        // Refused with an error body: delivered, so nothing spent and nothing stored.
        Player().SetCash(100);
        granted = true;
        // Sent by hand because Answered replies only with status 200. The error body names no
        // balance, so the jewels have to stay at exactly 100.
        buy();
        Pump();
        Answer(*Pending()[0], 400, ErrorBody(2, false, "NotEnoughCoin"));
        EXPECT_FALSE(granted);
        EXPECT_EQ(Player().GetCash(), 100);
        // An error reply still counts as delivery. If the message stayed stored, a purchase the
        // server had refused would be sent again.
        EXPECT_TRUE(Core().mustSendMsgQ.empty());
        EXPECT_EQ(restarts, 0);
        // rfind with position 0 can match only at the start of the string, so this looks for any
        // screen entry beginning with "fatal": an ordinary refusal must not end in a fatal error
        // screen or a restart.
        EXPECT_TRUE(std::none_of(screen.begin(), screen.end(),
                                 [](const std::string& s) { return s.rfind("fatal", 0) == 0; }));
    }
}

// Here the two sides disagree on purpose: the device reaches 100 - 30 = 70 while the server says
// 60. The device keeps 70 and logs the pair as device/server, yet the callback is given the
// server's 60 together with the item count of 4.
TEST_F(MessageEffectsTest, AConfirmedItemPurchaseKeepsTheDevicesJewelsAndLogsADifference) {
    std::tuple<bool, int32_t, int32_t> answer;
    Answered(
        [&] {
            NMF::Net_IngameItemPurchase(3, 1, 30, [&](bool ok, int32_t c, int32_t i) {
                answer = {ok, c, i};
            });
        },
        Reply(true, {{"remain_cash", 60}, {"remain_item", 4}}));
    EXPECT_EQ(Player().GetCash(), 70);
    EXPECT_TRUE(ErrorLogHas("Total Cash Error : 70/60"));
    EXPECT_EQ(answer, std::make_tuple(true, 60, 4));
}

// Offline the device works out the new balance itself. Confirmed, it takes from the reply only the
// currency that was paid with, though the reply names both.
TEST_F(MessageEffectsTest, DecorationChoice) {
    struct Case {
        const char* name;
        EnumSlotPayType payType;
        int32_t price;
        bool online;
        // Expected balances after the choice. Paying 300 coins online gives the server's 650 and
        // not 1000 - 300 = 700, and leaves the jewels at 100 despite the 95 in the reply. Paying
        // 30 jewels gives 95 and not 70, with the coins still at 1000.
        int32_t coin, cash;
        bool answer;
        int installs;
    } cases[] = {
        {"offline for jewels", EnumSlotPayType::Jewel, 30, false, 1000, 70, true, 0},
        {"offline by ad", EnumSlotPayType::AD, 0, false, 1000, 100, true, 0},
        {"offline beyond the balance: refused", EnumSlotPayType::Coin, 5000, false, 1000, 100, false, 0},
        {"confirmed for coins: the server's coins", EnumSlotPayType::Coin, 300, true, 650, 100, true, 1},
        {"confirmed for jewels: the server's jewels", EnumSlotPayType::Jewel, 30, true, 1000, 95, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player().SetCoin(1000);
        Player().SetCash(100);
        // This counter lives in the shared statistics and would otherwise carry over from one case
        // to the next.
        DataManager::StatisticInfo().currentPropInstallCountForInterstitial = 0;
        screen.clear();
        int installs = 0;
        Client().messageHooks().sendSlotInstallAppEvent = [&](int32_t) { ++installs; };
        // The balances start at -1, so even the refused case has to call back with the unchanged
        // 1000 and 100.
        std::tuple<bool, int32_t, int32_t> answer{false, -1, -1};
        auto choose = [&] {
            NMF::Net_SelectEpisodeSlot(1, 1, 0, 0, c.price, c.payType, 1,
                                       [&](bool ok, int32_t coin, int32_t cash) {
                                           answer = {ok, coin, cash};
                                       });
        };
        if (c.online)
            Answered(choose, Reply(true, {{"remain_coin", 650}, {"remain_cash", 95}}));
        else
            Offline(choose);
        EXPECT_EQ(std::get<0>(answer), c.answer);
        EXPECT_EQ(Player().GetCoin(), c.coin);
        EXPECT_EQ(Player().GetCash(), c.cash);
        // The callback is handed the balances as they stand after the choice, so the caller and
        // the player's data can't disagree.
        EXPECT_EQ(std::get<1>(answer), c.coin);
        EXPECT_EQ(std::get<2>(answer), c.cash);
        EXPECT_EQ(installs, c.installs);
        // The count towards an interstitial rises along with the install event, that is only when
        // the server has confirmed; offline choices count for neither.
        EXPECT_EQ(DataManager::StatisticInfo().currentPropInstallCountForInterstitial, c.installs);
        // The blocker is hidden and closed once in every case, the refused and the undelivered
        // ones included.
        EXPECT_EQ(screen, (std::vector<std::string>{"blocker-hidden", "blocker-closed"}));
        Core().mustSendMsgQ.clear();
    }
}

// Both lists hold an episode with the same code, so only the choice of list can decide which one
// is marked. The type passed in says CAREER, but the room entered is SPECIAL and wins. Nothing is
// pumped: the mark is set on the device at once, without waiting for a reply.
TEST_F(MessageEffectsTest, ThePrologueMarkFollowsTheRoomThePlayerIsIn) {
    EpisodeProgressInfo career, special;
    career.episodeCode = 10011;
    special.episodeCode = 10011;
    DataManager::EpisodeProgress().episodeProgressInfo = {career};
    DataManager::SpecialEpisodeProgress().episodeProgressInfo = {special};
    DataManager::SetCurrentEnteredEpisodeType(EPISODE_TYPE::SPECIAL);
    NMF::Net_SetEpisodePrologue(10011, EPISODE_TYPE::CAREER);
    EXPECT_TRUE(DataManager::SpecialEpisodeProgress().GetEpisodeInfo(10011)->isProloguePlayed);
    EXPECT_FALSE(DataManager::EpisodeProgress().GetEpisodeInfo(10011)->isProloguePlayed);
}

// The answer and the notice follow different rules: an undelivered clear is answered with true but
// raises no notice, and only the confirmed one does both.
TEST_F(MessageEffectsTest, EpisodeClearNotifiesTheStarGaugeOnlyWhenTheServerConfirms) {
    int notices = 0;
    VexaFramework::Connection heard =
        DataManager::EpisodeProgress().UITopEpisodePropProgressChange.Connect([&] { ++notices; });
    std::vector<bool> answers;
    auto clear = [&] { NMF::Net_EpisodeClear(10011, [&](bool ok) { answers.push_back(ok); }); };
    Offline(clear);
    // The stored clear must go, or it would be sent together with the next one.
    Core().mustSendMsgQ.clear();
    Answered(clear, Reply(false));
    Answered(clear, Reply(true));
    EXPECT_EQ(answers, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(notices, 1);
    // The handler counts into a local variable, so it has to be cut off before that variable goes
    // out of scope.
    heard.Disconnect();
}

// Covers five reward messages. Refused replies here carry amounts wherever they can, so an amount
// applied without looking at the result would show in the balances.
TEST_F(MessageEffectsTest, RewardsTheServerRefusesGrantNothing) {
    int coinEffects = 0, batteryEffects = 0, offerPopups = 0;
    NetworkMessageHooks& hooks = Client().messageHooks();
    hooks.showCoinEffect = [&] { ++coinEffects; };
    hooks.playBatteryObtainEffect = [&](int32_t) { ++batteryEffects; };
    hooks.showOfferwallReward = [&](int32_t) { ++offerPopups; };
    std::vector<bool> answers;

    Answered(
        [&] {
            NMF::Net_GetCoinFromEpisodeStar(10011, 1, [&](bool ok, int32_t) { answers.push_back(ok); }, {});
        },
        Reply(false, {{"remain_coin", 1200}, {"star_income", 200}}));
    Answered([&] { NMF::Net_Battery_FromAD(1, [&](bool ok) { answers.push_back(ok); }, {}); }, Reply(false));
    // The inner success flag is true while the outer result is false: the outer one decides.
    Answered([&] { NMF::Net_SaleFree_Get([&](bool ok) { answers.push_back(ok); }); },
             Reply(false, {{"success", true}}));
    // Starts filled, so only a callback that passes an empty value can clear it.
    std::optional<NetSaleExtraReardData> bonus{NetSaleExtraReardData{}};
    Answered([&] { NMF::Net_SaleExtra_Get([&](const auto& r) { bonus = r; }); },
             Reply(false, {{"rewardInfo", {{"reward_id", 1001}, {"reward_cnt", 5}}}}));
    std::optional<Net_OfferwallReward_Result> offer;
    // This reply carries remain_cash beside the result and not inside data, where Reply would put
    // it, so the body is written out. The 500 must not reach the player's jewels.
    Answered([&] { NMF::Net_SendOfferWallReward([&](const auto& r) { offer = r; }, 30); },
             R"({"result":false,"messageIdx":0,"error":2,"remain_cash":500})");

    EXPECT_EQ(answers, (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(bonus.has_value());
    // A refused offer wall request still hands over a result object, marked as failed, unlike the
    // bonus above, which comes back empty.
    ASSERT_TRUE(offer.has_value());
    EXPECT_FALSE(offer->result);
    EXPECT_EQ(Player().GetCoin(), 1000);
    EXPECT_EQ(Player().GetCash(), 100);
    EXPECT_EQ(Player().GetBattery(), 0);
    EXPECT_EQ(coinEffects + batteryEffects + offerPopups, 0);
    EXPECT_EQ(ScreenCount("blocker"), ScreenCount("blocker-closed"));

    // Confirmed ones grant.
    Answered([&] { NMF::Net_GetCoinFromEpisodeStar(10011, 1, {}, {}); },
             Reply(true, {{"remain_coin", 1300}, {"star_income", 200}}));
    // The device adds the income itself, 1000 + 200 = 1200, and keeps that sum although the server
    // says 1300; the difference goes to the error log.
    EXPECT_EQ(Player().GetCoin(), 1200);
    EXPECT_TRUE(ErrorLogHas("coin is difference"));
    Answered([&] { NMF::Net_Battery_FromAD(1, {}, {}); }, Reply(true));
    // The offer wall's popup shows what the server paid; the provider spends what it settled.
    std::vector<std::string> spent;
    // The request says 30 but the reply says 25 were paid, so the two figures show which one the
    // popup uses.
    int32_t shownJewels = 0;
    hooks.showOfferwallReward = [&](int32_t jewels) {
        ++offerPopups;
        shownJewels = jewels;
    };
    hooks.spendOfferWall = [&](int32_t, const std::vector<std::string>& settled) { spent = settled; };
    Answered([&] { NMF::Net_SendOfferWallReward({}, 30); },
             R"({"result":true,"messageIdx":0,"error":0,"remain_cash":130,)"
             R"("data":{"paid":25,"settled":["tx-1","tx-2"]}})");
    EXPECT_EQ(Player().GetBattery(), 1);
    // The jewels are set to the server's total and not computed from the paid amount, which would
    // give 125.
    EXPECT_EQ(Player().GetCash(), 130);
    // One coin effect, one battery effect and one popup, all from the confirmed replies; the
    // refused ones had left the sum at 0.
    EXPECT_EQ(coinEffects + batteryEffects + offerPopups, 3);
    EXPECT_EQ(shownJewels, 25);
    EXPECT_EQ(spent, (std::vector<std::string>{"tx-1", "tx-2"}));
    // A payout the server had already made shows nothing and is spent all the same.
    Answered(
        [&] { NMF::Net_SendOfferWallReward({}, 25); },
        R"({"result":true,"messageIdx":0,"error":0,"remain_cash":130,"data":{"paid":0,"settled":["tx-1"]}})");
    // With 0 paid the popup count stays where it was, while the provider is still told to spend
    // tx-1, so a payout already made doesn't stay open there.
    EXPECT_EQ(offerPopups, 1);
    EXPECT_EQ(spent, (std::vector<std::string>{"tx-1"}));
}

// An undelivered request shows the lost connection and doesn't call back at all, whereas a server
// error calls back once with an empty result. The blocker is closed on both ways out.
TEST_F(MessageEffectsTest, TheOfferWallRoadNeverLeavesTheBlockerUp) {
    // Filled at first, so the error path has to empty it.
    std::optional<Net_OfferwallReward_Result> offer{Net_OfferwallReward_Result{}};
    int calls = 0;
    Offline([&] { NMF::Net_SendOfferWallReward([&](const auto&) { ++calls; }, 30); });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(screen, (std::vector<std::string>{"blocker", "connection-lost", "blocker-closed"}));

    screen.clear();
    NMF::Net_SendOfferWallReward(
        [&](const auto& r) {
            offer = r;
            ++calls;
        },
        30);
    // No pump comes before this: the request goes out at once and doesn't wait in the send queue.
    ASSERT_EQ(Pending().size(), 1u);
    Answer(*Pending()[0], 500, ErrorBody(444));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(offer.has_value());
    EXPECT_EQ(screen, (std::vector<std::string>{"blocker", "blocker-closed"}));
    // The failed request must not leave a log line that speaks of a currency, as if something had
    // been paid out.
    for (const std::string& line : allLogs) EXPECT_EQ(line.find("currency"), std::string::npos) << line;
}

// Three start-up messages fail together, and each falls back on its own cached value: the bundle
// version from the preferences, the level from the loaded list, and the player's record left as it
// was.
TEST_F(MessageEffectsTest, StartUpMessagesKeepTheCachesWhenTheServerCannotBeReached) {
    engine::Preferences::Shared().SetInt("AssetBundleVersion", 7);
    LevelData cached;
    cached.gid = 1;
    DataManager::LevelData().levelDataList = {cached};
    Player().current_game_level = 1;
    GameOptionInfo::MaxLevel() = 10;
    Player().coin = 42;
    Net_CheckVersion_Result::Data version;
    // Set to -1 so that the expected 0 has to come from the fall-back.
    version.version = -1;
    bool loggedIn = true;
    std::pair<bool, int32_t> level{true, -1};
    Offline([&] {
        NMF::Net_CheckVersion([&](const auto& d) { version = d; });
        NMF::Net_Login([&](bool ok) { loggedIn = ok; }, "", "", "", "");
        NMF::Net_LoadLevel([&](bool ok, const LevelData* l) { level = {ok, l ? l->gid : -1}; }, "", 1);
    });
    EXPECT_EQ(version.version, 0);
    EXPECT_EQ(version.force_update, 0);
    // The stored bundle version is passed on, so the caller still knows which bundle the device
    // has.
    EXPECT_EQ(version.bundle_ver, 7);
    EXPECT_FALSE(loggedIn);
    // The load reports a failure and hands over the cached level all the same, so a caller has to
    // look at both arguments.
    EXPECT_EQ(level, std::make_pair(false, 1));
    // The options are static, so the maximum level set above would stay in force for later tests.
    GameOptionInfo::ResetToDefaults();
    EXPECT_EQ(DataManager::MyInfo().coin, 42);
}

// The session token stands beside the data in the body. It has to end up in three places: in the
// client, in the preferences for the next start, and in the next request.
TEST_F(MessageEffectsTest, LoginTakesTheServersRecordsAndItsSession) {
    bool loggedIn = false;
    nlohmann::json user = {{"myInfo", {{"tv_uid", "p-9"}, {"coin", 321}}}};
    nlohmann::json body = {{"result", true}, {"messageIdx", 1},
                           {"error", 0},     {"session_token", "s-1"},
                           {"data", user},   {"game_spec", {{"optionList", nlohmann::json::array()}}}};
    Answered([&] { NMF::Net_Login([&](bool ok) { loggedIn = ok; }, "ad", "", "", ""); }, body.dump());
    EXPECT_TRUE(loggedIn);
    EXPECT_EQ(DataManager::GetTVUID(), "p-9");
    EXPECT_EQ(Player().coin, 321);
    EXPECT_EQ(Client().SessionToken(), "s-1");
    EXPECT_EQ(engine::Preferences::Shared().GetString(NetworkClient::kSessionTokenKey), "s-1");
    // A further message is sent only to see what token it carries; its callback is empty because
    // the answer doesn't matter.
    Answered([&] { NMF::Net_CheckVersion({}); }, Ok({{"version", 1}}));
    EXPECT_EQ(Last().Json()["session_token"], "s-1");
}

// The name in the player's data is the reply's clean_word and not the text that was sent. This
// message shows no blocker of its own, yet a closing is recorded.
TEST_F(MessageEffectsTest, ProfileTakesTheServersCleanedName) {
    bool saved = false;
    Answered([&] { NMF::Net_UserProfile([&](bool ok) { saved = ok; }, "B@d name", 4); },
             Reply(true, {{"input_word", "B@d name"}, {"clean_word", "Bd name"}, {"input_pic", 4}}));
    EXPECT_TRUE(saved);
    EXPECT_EQ(Player().GetMyName(), "Bd name");
    EXPECT_EQ(Player().GetMyPic(), 4);
    EXPECT_EQ(screen, std::vector<std::string>{"blocker-closed"});
}

// Two flags have to agree: a true result with a false success counts as a failure, and no ranking
// is passed on. Undelivered, it is answered with false as well and reports the lost connection
// once.
TEST_F(MessageEffectsTest, LeagueRanking) {
    int stored = 0;
    Client().messageHooks().leagueRankReceived = [&](const LeagueRankData&) { ++stored; };
    std::vector<bool> answers;
    auto rank = [&] { NMF::Net_League_Rank([&](bool ok) { answers.push_back(ok); }); };
    Answered(rank, Reply(true, {{"success", false}}));
    Answered(rank, Reply(true, {{"success", true}, {"rankInfo", {{{"tv_uid", 5}, {"league_point", 9}}}}}));
    int lost = 0;
    Client().hooks().showConnectionLostAtOnce = [&] { ++lost; };
    Offline(rank);
    EXPECT_EQ(answers, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(stored, 1);
    EXPECT_EQ(lost, 1);
}

// A failure adds 1 and a success 10, so a total of exactly 1 means the failure path was taken
// once. A 2 would show a double call, 11 both paths, and 0 no answer at all.
TEST_F(MessageEffectsTest, RepliesOfTheWrongShapeFailClearlyAndCloseTheBlocker) {
    // Each sends, gets a reply whose members have the wrong types, and must answer "nothing"
    // without throwing, closing any blocker it showed.
    struct Case {
        const char* name;
        std::function<void(int&)> send;
        std::string body;
    } cases[] = {
        {"spin table", [](int& n) { NMF::Net_Spin_Info([&n](const auto&) { n += 10; }, [&n] { ++n; }); },
         R"({"result":true,"data":{"rewardList":"none"}})"},
        {"spin", [](int& n) { NMF::Net_Spin([&n](const auto&) { n += 10; }, [&n] { ++n; }); },
         R"({"result":true,"data":{"rewardInfo":[1,2]}})"},
        {"league info", [](int& n) { NMF::Net_League_Info([&n](const auto& d) { n += d ? 10 : 1; }); },
         R"({"result":true,"data":{"league_point":"many"}})"},
        {"season info", [](int& n) { NMF::Net_SeasonPass_Info([&n](const auto& d) { n += d ? 10 : 1; }); },
         R"({"result":true,"data":{"season_progress":{}}})"},
        {"level records",
         [](int& n) {
             // This message has no failure callback; an empty list stands for the failure.
             NMF::Net_LoadNewLevels([&n](std::vector<LevelData> l, int32_t) { n += l.empty() ? 1 : 10; }, 1,
                                    2, 3);
         },
         R"({"result":true,"game_level_version":4,"data":[{"gid":"one"}]})"},
        {"unlock",
         [](int& n) {
             NMF::Net_EpisodeUnLock(
                 1, enumEpisodeUnLockGoodsType::ad, [&n](const auto&) { n += 10; }, [&n] { ++n; });
         },
         "not json"},
        {"level end",
         [](int& n) {
             // Anything other than Confirmed counts as the failure here, since the callback gets a
             // delivery state and not a yes or no.
             NMF::Net_LevelEnd({},
                               [&n](NetDelivery d, int32_t) { n += d == NetDelivery::Confirmed ? 10 : 1; });
         },
         R"({"result":true,"data":{"remainItems":true}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen.clear();
        // Cleared for each case, otherwise the log line of an earlier message would satisfy the
        // last check.
        errors.clear();
        int outcome = 0;
        // The status is 200, so it is the content of the body alone that makes the reply fail.
        Answered([&] { c.send(outcome); }, c.body);
        EXPECT_EQ(outcome, 1);
        EXPECT_EQ(ScreenCount("blocker"), ScreenCount("blocker-closed"));
        EXPECT_TRUE(ErrorLogHas("Unreadable reply of "));
    }
}

// Sends each message four times with the same delivery callback and compares the whole list it
// heard, so a doubled, missing or misplaced answer fails. The older result callback is mostly
// null, which has to be accepted.
TEST_F(MessageEffectsTest, EveryMustSendMessageAnswersWhetherItWasConfirmedKeptOrRefused) {
    using Told = NMF::DeliveryAnswer;
    struct Message {
        const char* name;
        std::function<void(Told)> send;
    } messages[] = {
        {"level start", [](Told a) { NMF::Net_LevelStart(12, nullptr, a); }},
        {"level end",
         [](Told a) {
             NetLevelEndParams params;
             params.earnCoins = 7;
             // The level end has no separate delivery callback; its single one carries the state,
             // which is passed on here without the coins.
             NMF::Net_LevelEnd(params, [a](NetDelivery d, int32_t) { a(d); });
         }},
        {"extra coins", [](Told a) { NMF::Net_LevelEnd_ExtraCoins(12, 10, false, true, nullptr, a); }},
        {"item purchase", [](Told a) { NMF::Net_IngameItemPurchase(6, 1, 10, nullptr, a); }},
        {"item use", [](Told a) { NMF::Net_IngameItemUse(6, a); }},
        {"jewel", [](Told a) { NMF::Net_UseJewel(Enum_JewelUseType::Move5, 5, nullptr, a); }},
        {"level tutorial",
         [](Told a) { NMF::Net_IngameTutorialFinish(Enum_Ingame_TutorialCode::Rocket, a); }},
        {"ad reward", [](Told a) { NMF::Net_ADReward(1, 1, nullptr, a); }},
        {"ad reward (new)", [](Told a) { NMF::Net_ADReward_NEW(TO_SERVER_LOG_ADID::ADD_COIN, nullptr, a); }},
        {"decoration",
         [](Told a) { NMF::Net_SelectEpisodeSlot(1, 1, 1, 0, 10, EnumSlotPayType::Coin, 1, nullptr, a); }},
        {"episode clear", [](Told a) { NMF::Net_EpisodeClear(11, nullptr, a); }},
        {"prologue", [](Told a) { NMF::Net_SetEpisodePrologue(11, EPISODE_TYPE::CAREER, a); }},
        {"tutorial", [](Told a) { NMF::Net_TutorialFinish(Enum_TutorialCode::FirstSlot, a); }},
        {"jewel purchase",
         [](Told a) {
             NMF::Net_Purchase_HardCurrency("jewel_1", Enum_PurchaseType::cash, "{}", nullptr, a);
         }},
        {"season reward", [](Told a) { NMF::Net_SeasonPass_Reward(nullptr, 1, false, a); }},
        {"coins", [](Told a) { NMF::Net_GetCoins(10, nullptr, a); }},
    };
    const std::string refusalBody = nlohmann::json{
        {"result", false},
        {"error", 2},
        {"error_name", "NotEnoughCoin"},
        {"error_message", "no"}}.dump();
    for (const Message& m : messages) {
        SCOPED_TRACE(m.name);
        std::vector<NetDelivery> heard;
        const Told answer = [&heard](NetDelivery d) { heard.push_back(d); };
        // A reply that confirms, a reply that refuses, an error body that refuses, no delivery:
        // each is heard once, and only the undelivered message stays in the store.
        Answered([&] { m.send(answer); }, Reply(true));
        Answered([&] { m.send(answer); }, Reply(false));
        // Sent by hand since the refusal comes with status 400. A false result and an error status
        // have to be heard as the same Refused.
        m.send(answer);
        Pump();
        ASSERT_EQ(Pending().size(), 1u);
        Answer(*Pending()[0], 400, refusalBody);
        // Checked after the two refusals, so neither a false result nor an error body has left a
        // message behind to be sent again.
        EXPECT_TRUE(Core().mustSendMsgQ.empty());
        Offline([&] { m.send(answer); });
        EXPECT_EQ(Core().mustSendMsgQ.size(), 1u);
        EXPECT_EQ(heard, (std::vector<NetDelivery>{NetDelivery::Confirmed, NetDelivery::Refused,
                                                   NetDelivery::Refused, NetDelivery::Kept}));
        // The kept message would otherwise go out with the next entry's first send and break its
        // count of one request.
        Core().mustSendMsgQ.clear();
    }
}

}  // namespace
}  // namespace net_test
