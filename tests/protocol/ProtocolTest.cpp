// The game's client against the real local server on loopback: every message of the catalogue
// sent through its operation, answered by the server and read by the client.
#include <algorithm>
#include <atomic>
#include <optional>
#include <utility>
#include "NestwellPaths.h"

#include "NetFixture.h"
#include "data/DataManager.h"
#include "data/episodes/EpisodeData.h"
#include "data/records/GameOptionInfo.h"
#include "engine/io/AssetBundle.h"
#include "engine/io/Hmac.h"
#include "engine/io/HttpClient.h"
#include "net/HttpNetTransport.h"
#include "net/LevelPlayMessages.h"
#include "net/NetEventRegistry.h"
#include "net/NetworkMessageFunctions.h"
#include "server/LocalServer.h"
#include "tests/server/TestPostgres.h"

namespace net_test {
namespace {

using NMF = NetworkMessageFunctions;

// The key the test server checks purchase records with, as the platform store shares it.
constexpr const char* kReceiptKey = "protocol-test-receipt-key";
// The keys the outside services sign with, as they share them with the server.
constexpr const char* kOfferwallKey = "protocol-test-offerwall-key";
constexpr const char* kAdViewKey = "protocol-test-ad-view-key";
// The server's clock in this test (Unix seconds).
constexpr int64_t kServerNow = 1'802'649'600;

// A record and its signature under `key`.
std::pair<std::string, std::string> Signed(const std::string& key, const nlohmann::json& record) {
    const std::string data = record.dump();
    return {data, engine::Hmac::Sha256Hex(key, data)};
}

// The engine's HTTP, with every exchange kept for the checks.
class RecordingTransport : public INetTransport {
public:
    struct Exchange {
        std::string path;
        std::string request;
        bool answered = false;
        int32_t status = 0;
        std::string reply;
    };
    void PostJson(const std::string& url, std::string body, double connectTimeoutSeconds,
                  double timeoutSeconds, std::function<void(const engine::HttpResponse&)> done) override {
        const size_t index = exchanges.size();
        exchanges.push_back({url.substr(url.find("/api") + 4), body});
        http.PostJson(url, std::move(body), connectTimeoutSeconds, timeoutSeconds,
                      [this, index, done = std::move(done)](const engine::HttpResponse& response) {
                          exchanges[index].answered = true;
                          exchanges[index].status = response.status;
                          exchanges[index].reply = response.body;
                          if (std::exchange(loseNextReply, false)) {
                              engine::HttpResponse lost;
                              lost.failure = engine::HttpFailure::Timeout;
                              lost.error = engine::HttpFailureName(lost.failure);
                              done(lost);
                              return;
                          }
                          done(response);
                      });
    }
    HttpNetTransport http;
    std::vector<Exchange> exchanges;
    // The next reply is lost on the way back, after the server applied the message.
    bool loseNextReply = false;
};

// What a case's continuation saw: nothing yet, or the flag it was given.
using Outcome = std::optional<bool>;

struct Case {
    const char* path;
    // The `result` the server answers for a fresh player (after the cases before it).
    bool result;
    // Whether the operation takes a continuation.
    bool continues;
    // Sends through the operation; `done` is left alone by operations without a continuation.
    std::function<void(Outcome& done)> send;
};

std::vector<Case> Cases(const std::string& player) {
    return {
        {"/auth/version", true, true,
         [](Outcome& done) { NMF::Net_CheckVersion([&](const auto& data) { done = data.bundle_ver > 0; }); }},
        {"/game/get_game_data", true, true,
         [player](Outcome& done) {
             NMF::Net_LoadLevel([&](bool ok, const LevelData* level) { done = ok && level; }, player, 1);
         }},
        {"/game/get_new_game_data", true, true,
         [](Outcome& done) {
             NMF::Net_LoadNewLevels([&](std::vector<LevelData> levels, int32_t) { done = !levels.empty(); },
                                    1, 3, 0);
         }},
        {"/game/start", true, true,
         [](Outcome& done) { NMF::Net_LevelStart(1, [&](bool ok) { done = ok; }); }},
        {"/game/end", true, true,
         [](Outcome& done) {
             NetLevelEndParams end;
             end.gid = 1;
             end.gameResult = true;
             end.earnCoins = 10;
             end.remainMoves = 3;
             NMF::Net_LevelEnd(end, [&](NetDelivery d, int32_t) { done = d == NetDelivery::Confirmed; });
         }},
        {"/game/end_extra_coins", true, true,
         [](Outcome& done) {
             NMF::Net_LevelEnd_ExtraCoins(1, 10, true, false, [&](bool ok, int32_t) { done = ok; });
         }},
        // A bundle far beyond a new player's jewels.
        {"/item/buy", false, true,
         [](Outcome& done) {
             NMF::Net_IngameItemPurchase(2, 3, 100000, [&](bool ok, int32_t, int32_t) { done = ok; });
         }},
        {"/item/use", true, false, [](Outcome&) { NMF::Net_IngameItemUse(2); }},
        {"/logs/set_tutorial_ingame", true, false,
         [](Outcome&) { NMF::Net_IngameTutorialFinish(Enum_Ingame_TutorialCode::Hammer); }},
        {"/logs/set_tutorial", true, false,
         [](Outcome&) { NMF::Net_TutorialFinish(Enum_TutorialCode::FirstSlot); }},
        {"/episode/info", true, true,
         [](Outcome& done) { NMF::Net_EpisodeProgressInfo([&](bool ok) { done = ok; }, 0); }},
        {"/episode_special/info", true, true,
         [](Outcome& done) { NMF::Net_SpecialEpisodeProgressInfo([&](bool ok) { done = ok; }); }},
        {"/episode/move", true, false, [](Outcome&) { NMF::Net_SwitchEpisode(10011, EPISODE_TYPE::CAREER); }},
        {"/episode/save", true, true,
         [](Outcome& done) {
             NMF::Net_SelectEpisodeSlot(1, 1, 0, 0, 0, EnumSlotPayType::Coin, 0,
                                        [&](bool ok, int32_t, int32_t) { done = ok; });
         }},
        // Not every slot is filled yet.
        {"/episode/clear", false, true,
         [](Outcome& done) { NMF::Net_EpisodeClear(10011, [&](bool ok) { done = ok; }); }},
        {"/logs/set_prologue", true, false,
         [](Outcome&) { NMF::Net_SetEpisodePrologue(10011, EPISODE_TYPE::CAREER); }},
        {"/episode/star_collect", false, true,
         [](Outcome& done) {
             NMF::Net_GetCoinFromEpisodeStar(
                 10011, 2, [&](bool ok, int32_t) { done = ok; }, [&] { done = false; });
         }},
        {"/episode/rent_collect", false, true,
         [](Outcome& done) {
             NMF::Net_rent_collect(false, [&](const auto& reply) { done = reply && reply->result; });
         }},
        // The new player holds a record of 10021 without a wait: nothing to shorten, answered at once.
        {"/episode/reduce_time", true, true,
         [](Outcome& done) {
             NMF::Net_EpisodeUnLock(
                 10021, enumEpisodeUnLockGoodsType::ad,
                 [&](const Net_UnLockEpisode_Result& r) { done = r.result; }, [&] { done = false; });
         }},
        {"/shop/buy/cash", true, true,
         [](Outcome& done) {
             // A record the platform store signed for this player, under the server's key.
             const std::string player = NetworkClient::Instance()->envelope().tvUid();
             const std::string record = nlohmann::ordered_json{
                 {"orderId", "protocol-order-1"},
                 {"productId", "qx_a_jewel_499"},
                 {"player", player},
                 {"purchaseTime", 1}}.dump();
             const nlohmann::ordered_json receipt = {
                 {"purchase_data", record}, {"data_signature", engine::Hmac::Sha256Hex(kReceiptKey, record)}};
             NMF::Net_Purchase_HardCurrency("qx_a_jewel_499", Enum_PurchaseType::cash, receipt.dump(),
                                            [&](bool ok, bool accepted) { done = ok && accepted; });
         }},
        // Paid with the jewels just bought.
        {"/cash/use", true, true,
         [](Outcome& done) { NMF::Net_UseJewel(Enum_JewelUseType::Move5, 1, [&](bool ok) { done = ok; }); }},
        {"/ad/view", true, false, [](Outcome&) { NMF::Net_ADView(TO_SERVER_LOG_ADID::INTERSTITIAL); }},
        {"/ad/view", true, true,
         [](Outcome& done) {
             NMF::Net_Battery_FromAD(
                 1, [&](bool ok) { done = ok; }, [&] { done = false; });
         }},
        {"/ad/get_reward_new", true, true,
         [](Outcome& done) {
             NMF::Net_ADReward_NEW(TO_SERVER_LOG_ADID::LOBBY_JEWEL, [&](bool ok, int32_t) { done = ok; });
         }},
        {"/ad/get_reward_tabjoy", true, true,
         [player](Outcome& done) {
             // The provider's signed payout of 12 goes with the balance.
             auto [data, signature] = Signed(kOfferwallKey, {{"transactionId", "tx-protocol"},
                                                             {"player", player},
                                                             {"currency", 12},
                                                             {"offerId", "offer"},
                                                             {"time", 1}});
             NMF::Net_SendOfferWallReward([&](const auto& reply) { done = reply && reply->result; }, 12,
                                          {{data, signature}});
         }},
        // The live events answer their minimal records, not taken part in yet (the league's info
        // answers the running season; the player has no room to rank and no result to claim).
        {"/ev_league/info", true, true,
         [](Outcome& done) { NMF::Net_League_Info([&](const auto& d) { done = d.has_value(); }); }},
        {"/ev_league/rank", false, true,
         [](Outcome& done) { NMF::Net_League_Rank([&](bool ok) { done = ok; }); }},
        {"/ev_league/reward", false, true,
         [](Outcome& done) { NMF::Net_League_Reward([&](const auto& d) { done = d.has_value(); }); }},
        // A season runs at any time after the first one's start (the shipped seasons follow one
        // another without a break); a claim without points is refused.
        {"/ev_season/info", true, true,
         [](Outcome& done) { NMF::Net_SeasonPass_Info([&](const auto& d) { done = d.has_value(); }); }},
        {"/ev_season/reward", false, true,
         [](Outcome& done) {
             NMF::Net_SeasonPass_Reward([&](const auto& d) { done = d.has_value(); }, 1, false);
         }},
        {"/ev_sale/get_free", false, true,
         [](Outcome& done) { NMF::Net_SaleFree_Get([&](bool ok) { done = ok; }); }},
        {"/ev_sale/get_extra_reward", false, true,
         [](Outcome& done) { NMF::Net_SaleExtra_Get([&](const auto& d) { done = d.has_value(); }); }},
        {"/ev_daily_spin/info", true, true,
         [](Outcome& done) {
             NMF::Net_Spin_Info([&](const Net_Spin_Info_Result& r) { done = r.result; },
                                [&] { done = false; });
         }},
        {"/ev_daily_spin/set", true, true,
         [](Outcome& done) {
             NMF::Net_Spin([&](const Net_Spin_Result& r) { done = r.result; }, [&] { done = false; });
         }},
        {"/user/set_profile", true, true,
         [](Outcome& done) { NMF::Net_UserProfile([&](bool ok) { done = ok; }, "Mia", 3); }},
        // No flow offers an in-level item for an advertisement.
        {"/ad/get_reward", false, true,
         [](Outcome& done) { NMF::Net_ADReward(2, 1, [&](bool ok, int32_t) { done = ok; }); }},
        {"/ev_piggy_bank/info", true, true,
         [](Outcome& done) { NMF::Net_PiggyBankInfo([&](bool ok) { done = ok; }); }},
        {"/ev_one_clear/info", true, false, [](Outcome&) { NMF::Net_PartyTime_Init(); }},
        // Claimed coins are never granted.
        {"/user/get_coins", false, true,
         [](Outcome& done) { NMF::Net_GetCoins(5, [&](bool ok) { done = ok; }); }},
    };
}

class ProtocolTest : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        DataManager::Instance();
        db = root / "server.db";
        // The suite's PostgreSQL run: the same server over a fresh database of a throwaway cluster.
        if (nestwell::server::test::TestPostgres::Wanted()) {
            std::string whyNot;
            nestwell::server::test::TestPostgres* cluster =
                nestwell::server::test::TestPostgres::Shared(&whyNot);
            if (!cluster)
                GTEST_SKIP() << "no PostgreSQL to run against: " << whyNot;
            db = cluster->NewDatabase();
        }
        nestwell::server::LocalServer::Options options;
        options.db = db;
        options.content = NESTWELL_CONTENT_DIR;
        options.logRequests = false;
        options.receiptKey = kReceiptKey;
        options.cipherKey = kCipherKey;
        options.cipherIv = kCipherIv;
        options.serviceKeys.offerwall = kOfferwallKey;
        options.serviceKeys.adView = kAdViewKey;
        // 2027-02-15: outside every shipped sale window (each sale message answers its refusal),
        // inside a season of the season pass.
        options.clock = [] { return kServerNow; };
        ASSERT_TRUE(server.Start(options));
        // The ad network's signed view of each placement's video, as the mediation keeps it.
        Client().messageHooks().signedAdView =
            [this](const std::string& placement) -> std::optional<std::pair<std::string, std::string>> {
            return Signed(kAdViewKey, {{"viewId", "view-" + placement + std::to_string(++views)},
                                       {"player", playerId},
                                       {"placement", placement},
                                       {"adUnit", "unit"},
                                       {"time", kServerNow}});
        };
        playerId.clear();
        Client(false).SetTransport(&wire);
        Client().SetServerAddress(server.BaseUrl() + "/api");
        Frame();
    }
    void TearDown() override {
        world.reset();  // drops what is still in flight
        server.Stop();
        NetFixture::TearDown();
    }
    // Frames until `done` or about five seconds of waiting on the socket.
    bool RunUntil(const std::function<bool()>& done) {
        auto http = world->GetService<engine::HttpClient>();
        for (int i = 0; i < 500 && !done(); ++i) {
            http->WaitForActivity(10);
            Pump();
        }
        return done();
    }
    // A fresh device registered and logged in, as the start-up does.
    void LogIn() {
        AuthDeviceAnswer answer;
        NMF::Net_AuthDevice([&](const AuthDeviceAnswer& a) { answer = a; });
        ASSERT_TRUE(RunUntil([&] { return !answer.tv_uid.empty(); }));
        playerId = answer.tv_uid;
        ASSERT_FALSE(Client().SessionToken().empty());
        ASSERT_TRUE(Login()["result"].get<bool>());
    }
    // Logs in again and returns the login reply: the player's record as the server stored it.
    nlohmann::json Login() {
        Outcome done;
        NMF::Net_Login([&](bool ok) { done = ok; }, "", "", "", "");
        EXPECT_TRUE(RunUntil([&] { return done.has_value(); }));
        return nlohmann::json::parse(wire.exchanges.back().reply, nullptr, false);
    }
    // Sends one case; true once the server answered it and its continuation (if any) ran.
    bool Exchange(const Case& c, Outcome& done) {
        const size_t first = wire.exchanges.size();
        c.send(done);
        return RunUntil([&] {
            return wire.exchanges.size() > first && wire.exchanges[first].answered &&
                   (done.has_value() || !c.continues);
        });
    }

    // The server's database: a file of the test's folder, or a PostgreSQL database's address.
    std::filesystem::path db;
    nestwell::server::LocalServer server;
    RecordingTransport wire;
    int views = 0;
};

TEST_F(ProtocolTest, EveryMessageIsAnsweredByTheServer) {
    LogIn();
    for (const Case& c : Cases(playerId)) {
        SCOPED_TRACE(c.path);
        Outcome done;
        const size_t first = wire.exchanges.size();
        EXPECT_TRUE(Exchange(c, done)) << "no answer";
        ASSERT_GT(wire.exchanges.size(), first) << "nothing was sent";
        const auto& exchange = wire.exchanges[first];
        EXPECT_EQ(exchange.path, c.path);
        ASSERT_TRUE(exchange.answered);
        EXPECT_EQ(exchange.status, 200) << exchange.reply;
        const auto reply = nlohmann::json::parse(exchange.reply, nullptr, false);
        ASSERT_TRUE(reply.is_object()) << exchange.reply;
        EXPECT_EQ(reply.value("result", !c.result), c.result) << exchange.reply;
        EXPECT_EQ(done.has_value(), c.continues) << "the continuation did not run";
        if (done.has_value()) {
            EXPECT_EQ(*done, c.result) << exchange.reply;
        }
        EXPECT_TRUE(Core().mustSendMsgQ.empty()) << "a delivered message stays in the store";
    }
    // Every message of the catalogue went to the server: the table misses none.
    for (const auto& entry : NetEventRegistry::Entries()) {
        const bool sent = std::any_of(wire.exchanges.begin(), wire.exchanges.end(), [&](const auto& e) {
            return e.path == entry.uri && e.answered &&
                   (e.path == "/ad/get_reward_tabjoy" ||  // enciphered: its type is inside
                    nlohmann::json::parse(e.request).value("messageType", -1) ==
                        static_cast<int32_t>(entry.type));
        });
        EXPECT_TRUE(sent) << entry.className << " was not sent";
    }
}

TEST_F(ProtocolTest, DecorationsArePricedByTheServerFromTheShippedEpisodes) {
    LogIn();
    Outcome progress;
    NMF::Net_EpisodeProgressInfo([&](bool ok) { progress = ok; }, 1);
    ASSERT_TRUE(RunUntil([&] { return progress.has_value(); }));
    EpisodeProgressContainer& career = DataManager::EpisodeProgress();
    ASSERT_EQ(career.episodeProgressInfo.size(), 4u);  // 10011, 10012, 10021, 10022
    auto bundle = engine::AssetBundle::ReadFile(std::filesystem::path(NESTWELL_CONTENT_DIR) /
                                                "AssetBundleFiles" / "android" / "episodedata001-1");
    ASSERT_TRUE(bundle);
    std::shared_ptr<EpisodeData> room = EpisodeData::LoadFromBundle(bundle.value());
    career.SetCurrentEpisodeData(room);
    DataManager::Instance()->SetSelectEpisodeSlotSender(NMF::EpisodeSlotSender());
    const int32_t coins = Login()["data"]["myInfo"]["coin"].get<int32_t>();
    DataManager::MyInfo().SetCoin(coins);

    // The server charges its own price of variant 2 of the first slot (150), whatever is claimed.
    Outcome lied;
    NMF::Net_SelectEpisodeSlot(1, 1, 0, 1, 1, EnumSlotPayType::Coin, 1,
                               [&](bool ok, int32_t, int32_t) { lied = ok; });
    ASSERT_TRUE(RunUntil([&] { return lied.has_value(); }));
    EXPECT_TRUE(*lied);
    EXPECT_EQ(DataManager::MyInfo().GetCoin(), coins - room->listDecorationSlots[0].GetPrice(1));

    // Through the progress: a placed choice is stored; an owned variant again costs nothing.
    Outcome placed;
    career.SetCurrentEpisodeSlotItem(room->listDecorationSlots[0], 1, [&](bool ok) { placed = ok; });
    ASSERT_TRUE(RunUntil([&] { return placed.has_value(); }));
    EXPECT_TRUE(*placed);
    EXPECT_EQ(DataManager::MyInfo().GetCoin(), coins - room->listDecorationSlots[0].GetPrice(1));
    EXPECT_EQ(career.CurrentEpisodeProgressInfo()->selectedSlotItems[0], 2);

    // A variant the device cannot pay is refused before anything goes out.
    DataManager::MyInfo().SetCoin(0);
    const size_t sent = wire.exchanges.size();
    Outcome refused;
    career.SetCurrentEpisodeSlotItem(room->listDecorationSlots[1], 0, [&](bool ok) { refused = ok; });
    EXPECT_EQ(refused, false);
    EXPECT_EQ(wire.exchanges.size(), sent);

    const nlohmann::json stored = Login()["data"];
    Outcome again;
    NMF::Net_EpisodeProgressInfo([&](bool ok) { again = ok; }, 1);
    ASSERT_TRUE(RunUntil([&] { return again.has_value(); }));
    const EpisodeProgressInfo* record = DataManager::EpisodeProgress().GetEpisodeInfo(10011);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->selectedSlotItems[0], 2);
    EXPECT_EQ(record->boughtSlotItems, std::vector<int32_t>{10011012});
    EXPECT_EQ(stored["myInfo"]["coin"].get<int32_t>(), coins - room->listDecorationSlots[0].GetPrice(1));
}

int32_t ItemCount(const nlohmann::json& myInfo, int32_t iid) {
    for (const auto& item : myInfo["myItemList"])
        if (item["iid"] == iid)
            return item["item_cnt"].get<int32_t>();
    return 0;
}

TEST_F(ProtocolTest, AWonLevelEndAdvancesTheStoredLevel) {
    LogIn();
    const nlohmann::json before = Login()["data"]["myInfo"];
    ASSERT_EQ(before["current_game_level"], 1);
    Outcome started, ended;
    NMF::Net_LevelStart(1, [&](bool ok) { started = ok; });
    ASSERT_TRUE(RunUntil([&] { return started.has_value(); }));
    NetLevelEndParams end;
    end.gid = 1;
    end.gameResult = true;
    end.earnCoins = 10;
    NMF::Net_LevelEnd(end, [&](NetDelivery d, int32_t) { ended = d == NetDelivery::Confirmed; });
    ASSERT_TRUE(RunUntil([&] { return ended.has_value(); }));
    EXPECT_TRUE(*ended);
    const nlohmann::json after = Login()["data"]["myInfo"];
    EXPECT_EQ(after["current_game_level"], 2);
    EXPECT_EQ(after["coin"].get<int32_t>(), before["coin"].get<int32_t>() + 10);

    // A loss of the next level neither advances nor pays.
    ended.reset();
    end.gid = 2;
    end.gameResult = false;
    NMF::Net_LevelEnd(end, [&](NetDelivery d, int32_t) { ended = d == NetDelivery::Confirmed; });
    ASSERT_TRUE(RunUntil([&] { return ended.has_value(); }));
    const nlohmann::json lost = Login()["data"]["myInfo"];
    EXPECT_EQ(lost["current_game_level"], 2);
    EXPECT_EQ(lost["coin"], after["coin"]);
}

TEST_F(ProtocolTest, AMustSendMessageWhoseReplyIsLostIsAppliedOnce) {
    LogIn();
    const int32_t stock = ItemCount(Login()["data"]["myInfo"], 2);
    ASSERT_GE(stock, 2);
    const size_t first = wire.exchanges.size();
    wire.loseNextReply = true;
    NMF::Net_IngameItemUse(2);
    auto uses = [&] {
        std::vector<nlohmann::json> out;
        for (size_t i = first; i < wire.exchanges.size(); ++i)
            if (wire.exchanges[i].path == "/item/use" && wire.exchanges[i].answered)
                out.push_back(nlohmann::json::parse(wire.exchanges[i].request));
        return out;
    };
    ASSERT_TRUE(RunUntil([&] { return uses().size() >= 2 && Core().mustSendMsgQ.empty(); }))
        << "the stored message was not sent again";
    const auto sent = uses();
    EXPECT_EQ(sent[0]["eventId"], sent[1]["eventId"]);
    EXPECT_EQ(ItemCount(Login()["data"]["myInfo"], 2), stock - 1);
}

TEST_F(ProtocolTest, AStoredMessageReusingAnAppliedEventIdIsSetAsideAndTheFirstStays) {
    LogIn();
    Outcome started;
    NMF::Net_LevelStart(1, [&](bool ok) { started = ok; });
    ASSERT_TRUE(RunUntil([&] { return started.has_value(); }));
    const nlohmann::json first = nlohmann::json::parse(wire.exchanges.back().request);
    const nlohmann::json before = Login()["data"]["myInfo"];

    // A stored message that carries the applied message's id (as a corrupted store could).
    auto other = std::make_shared<Net_LevelStart>();
    other->gid = 1;
    other->special_ball_1 = 1;
    other->eventId = first["eventId"].get<std::string>();
    Client().StampEnvelope(*other);
    Core().EnqueueNetworkMessage(other);
    Core().sendMsgQ.pop_back();
    ASSERT_TRUE(other->IfNeedSetAsMustSend());
    Core().EnqueueFailedMessage(other);
    ASSERT_TRUE(RunUntil([&] { return Core().mustSendMsgQ.empty(); }));

    EXPECT_EQ(wire.exchanges.back().status, 409);
    EXPECT_TRUE(ErrorLogHas("Event id conflict: Net_LevelStart"));
    EXPECT_EQ(Login()["data"]["myInfo"], before);
}

TEST_F(ProtocolTest, TheLeaguesRepliesReachTheClientsRecords) {
    // The server again, on a clock the test moves: one hour into a season of the shipped content.
    std::atomic<int64_t> now{0};
    server.Stop();
    nestwell::server::LocalServer::Options options;
    options.db = db;
    options.content = NESTWELL_CONTENT_DIR;
    options.logRequests = false;
    options.clock = [&now] { return now.load(); };
    const int64_t seasonStart = 1767571200 + 52 * 604800;
    now = seasonStart + 3600;
    ASSERT_TRUE(server.Start(options));
    Client().SetServerAddress(server.BaseUrl() + "/api");
    LogIn();

    std::optional<LeagueGameEndData> ended;
    Client().messageHooks().updateLeagueInfo = [&](const LeagueGameEndData& d) { ended = d; };
    std::optional<LeagueRankData> ranking;
    Client().messageHooks().leagueRankReceived = [&](const LeagueRankData& d) { ranking = d; };
    for (int32_t gid = 1; gid <= GameOptionInfo::league_start_level; ++gid) {
        std::optional<NetDelivery> delivered;
        NetLevelEndParams end;
        end.gid = gid;
        end.gameResult = true;
        NMF::Net_LevelEnd(end, [&](NetDelivery d, int32_t) { delivered = d; });
        ASSERT_TRUE(RunUntil([&] { return delivered.has_value(); })) << gid;
        ASSERT_EQ(*delivered, NetDelivery::Confirmed) << gid;
    }
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(ended->addedLeaguePoint, 10);
    EXPECT_TRUE(ended->justJoin);
    EXPECT_TRUE(ended->joined);

    std::optional<LeagueInfoData> info;
    NMF::Net_League_Info([&](const std::optional<LeagueInfoData>& d) { info = d; });
    ASSERT_TRUE(RunUntil([&] { return info.has_value(); }));
    EXPECT_TRUE(info->joined);
    EXPECT_EQ(info->league_point, 10);
    EXPECT_EQ(info->remain_time, 604800 - 3600);

    Outcome ranked;
    NMF::Net_League_Rank([&](bool ok) { ranked = ok; });
    ASSERT_TRUE(RunUntil([&] { return ranked.has_value(); }));
    ASSERT_TRUE(*ranked);
    ASSERT_TRUE(ranking.has_value());
    const auto own =
        std::count_if(ranking->rankInfo.begin(), ranking->rankInfo.end(),
                      [&](const LeagueRankMemberData& m) { return std::to_string(m.tv_uid) == playerId; });
    EXPECT_EQ(own, 1);
    EXPECT_EQ(ranking->rankInfo.size(), 30u);
    EXPECT_EQ(ranking->rewardInfo.size(), 10u);

    now = seasonStart + 604800 + 5;
    std::optional<std::optional<LeagueRewardData>> reward;
    NMF::Net_League_Reward([&](const std::optional<LeagueRewardData>& d) { reward = d; });
    ASSERT_TRUE(RunUntil([&] { return reward.has_value(); }));
    ASSERT_TRUE(reward->has_value());
    EXPECT_TRUE((*reward)->success);
    EXPECT_EQ((*reward)->rankInfo.size(), 30u);
    reward.reset();
    NMF::Net_League_Reward([&](const std::optional<LeagueRewardData>& d) { reward = d; });
    ASSERT_TRUE(RunUntil([&] { return reward.has_value(); }));
    EXPECT_FALSE(reward->has_value()) << "a result is claimed once";
}

}  // namespace
}  // namespace net_test
