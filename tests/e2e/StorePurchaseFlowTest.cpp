// Real-money purchases from the platform store to the server's database and back, as the game
// runs them: the store stand-in signs each purchase, the game confirms it with the local server
// on loopback and takes the server's balances. Each offer kind is granted only from a delivered
// confirmation the server accepted; a refused one grants nothing; an undelivered one grants
// nothing until the next start confirms it, once. A game that stops between the store and the
// server's answer is granted exactly once at its next start.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameStartup.h"
#include "data/DataManager.h"
#include "economy/store/IAPManager.h"
#include "economy/store/StoreProductIds.h"
#include "engine/core/World.h"
#include "engine/io/Assets.h"
#include "engine/io/Hmac.h"
#include "engine/io/HttpClient.h"
#include "platform/store/BillingStandIn.h"
#include "tests/support/GameStartFixture.h"

namespace {

using VexaFramework::Network::Enum_PurchaseType;

// One product of every offer kind the store sells.
const std::vector<std::string> kEveryKind = {"qx_a_coin_299",
                                             "qx_a_jewel_299",
                                             "qx_a_battery_299",
                                             "qx_a_package_499",
                                             "vd_specialoffer_price_199",
                                             "qx_a_package_starter",
                                             "vd_vip_pass",
                                             "vd_black_tier1_99"};

struct Balances {
    int coin = 0, cash = 0, battery = 0, payCount = 0;
    bool operator==(const Balances&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Balances& b) {
    return out << "coin " << b.coin << " cash " << b.cash << " battery " << b.battery << " pay "
               << b.payCount;
}

Balances Device() {
    const UserInfo& me = DataManager::MyInfo();
    return {me.GetCoin(), me.GetCash(), me.GetBattery(), me.pay_count};
}

class StorePurchaseFlowTest : public testsupport::GameStartFixture {
protected:
    StorePurchaseFlowTest() : GameStartFixture(testsupport::GameStart::THIS_PROCESS) {}

    void SetUp() override {
        GameStartFixture::SetUp();
        // The game makes its key in the data folder; the server is given the same one.
        auto key = engine::Hmac::LoadOrCreateSecret(data / "store_receipt.key");
        ASSERT_TRUE(key);
        _key = key.value();
        StartServer(_key);
    }

    void StartServer(const std::string& key) {
        server.Stop();
        ASSERT_TRUE(server.Start({.port = 0,
                                  .db = root / "server.db",
                                  .content = engine::Assets::ContentPath(),
                                  .logRequests = false,
                                  .receiptKey = key}));
    }

    // One run of the game to the lobby, with the store ready; `inLobby` runs there. The run ends
    // as a stopped process does (no focus loss, nothing saved on the way out) unless `quit`.
    void Session(const std::function<void(engine::World&)>& inLobby = {}) {
        Options options;
        options.server = server.BaseUrl();
        options.headless = true;  // the store's script answers, no dialog
        GameStartup startup;
        ASSERT_TRUE(startup.Prepare(options));
        engine::World world;
        startup.Install(world);
        ASSERT_EQ(GameStartup::RunUntilScene(world, "_2_Lobby", 36000), 0);
        ASSERT_TRUE(Until(world, [] { return IAPManager::Instance()->IsReady(); }));
        if (inLobby)
            inLobby(world);
    }

    // Purchases the store delivered again at this start are confirmed after the login.
    static bool Settled(engine::World& world) {
        return Until(world,
                     [] { return platform::BillingStandIn::Current()->UnconfirmedPurchases().empty(); });
    }

    static bool Until(engine::World& world, const std::function<bool()>& done, int frames = 6000) {
        auto http = world.GetService<engine::HttpClient>();
        for (int i = 0; i < frames && !done(); ++i) {
            world.StepFrame(1.0 / 60);
            http->WaitForActivity(1);
        }
        return done();
    }

    static PurchaseOutcome Buy(engine::World& world, const std::string& product) {
        std::optional<PurchaseOutcome> outcome;
        const bool started = IAPManager::Instance()->BuyProduct(
            product, PurchaseTypeOfProduct(product).value(), [&](const PurchaseOutcome& o) { outcome = o; });
        EXPECT_TRUE(started) << product;
        EXPECT_TRUE(Until(world, [&] { return outcome.has_value(); })) << product;
        return outcome.value_or(PurchaseOutcome{});
    }

    // The server's record of the one player, and how many orders it granted.
    struct ServerState {
        Balances balances;
        int orders = 0;
    };
    ServerState Server() {
        ServerState state;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2((root / "server.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT user_json FROM players", -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW) {
            auto user = nlohmann::json::parse(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            const auto& info = user.contains("myInfo") ? user["myInfo"] : user;
            state.balances = {info.value("coin", 0), info.value("cash", 0), info.value("battery", 0),
                              info.value("pay_count", 0)};
        }
        sqlite3_finalize(st);
        sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM store_orders", -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW)
            state.orders = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(db);
        return state;
    }

    std::string _key;
};

TEST_F(StorePurchaseFlowTest, EveryOfferKindIsGrantedOnlyFromAConfirmationTheServerAccepted) {
    enum class Delivery { Confirmed, Refused, Undelivered };
    struct Case {
        Delivery delivery;
        PurchaseStatus status;
        bool granted;
    };
    const Case cases[] = {{Delivery::Confirmed, PurchaseStatus::Granted, true},
                          {Delivery::Refused, PurchaseStatus::Refused, false},
                          {Delivery::Undelivered, PurchaseStatus::Undelivered, false}};
    int ordersGranted = 0;
    std::map<std::string, int> expectedJewels;
    for (const Case& c : cases) {
        Balances device;
        // A server that checks records under another key refuses every one of them.
        StartServer(c.delivery == Delivery::Refused ? "another-key" : _key);
        Session([&](engine::World& world) {
            if (c.delivery == Delivery::Undelivered)
                server.Stop();
            for (const std::string& product : kEveryKind) {
                const Balances before = Device();
                const PurchaseOutcome outcome = Buy(world, product);
                EXPECT_EQ(outcome.status, c.status) << product;
                EXPECT_FALSE(outcome.orderId.empty()) << product;
                if (c.granted) {
                    ++ordersGranted;
                    const Balances after = Device();
                    EXPECT_EQ(after.coin, before.coin + outcome.GrantedCount(1000)) << product;
                    EXPECT_EQ(after.cash, before.cash + outcome.GrantedCount(1001)) << product;
                    EXPECT_EQ(after.battery, before.battery + outcome.GrantedCount(1002)) << product;
                    EXPECT_EQ(after.payCount, before.payCount + 1) << product;
                    EXPECT_EQ(outcome.granted.empty(), product == "vd_vip_pass") << product;
                } else {
                    EXPECT_EQ(Device(), before) << product;
                }
                if (c.delivery == Delivery::Undelivered) {
                    EXPECT_FALSE(outcome.result) << product;
                    EXPECT_TRUE(outcome.isSuccess) << product;
                }
            }
            auto* billing = platform::BillingStandIn::Current();
            if (c.delivery == Delivery::Undelivered) {
                // Paid and kept: by the store until the server answers, and as pending grants.
                EXPECT_EQ(billing->UnconfirmedPurchases().size(), kEveryKind.size());
                EXPECT_EQ(IAPManager::Instance()->PendingGrants().size(), kEveryKind.size());
            } else {
                EXPECT_TRUE(billing->UnconfirmedPurchases().empty()) << "an answered purchase is finished";
            }
            device = Device();
        });
        if (c.delivery != Delivery::Undelivered) {
            EXPECT_EQ(Server().balances, device) << "the device holds the server's balances";
        }
        EXPECT_EQ(Server().orders, ordersGranted);
    }

    // The next start delivers the undelivered purchases again; the server grants each once.
    StartServer(_key);
    const Balances beforeReconcile = Server().balances;
    Session([&](engine::World& world) {
        EXPECT_TRUE(Settled(world));
        EXPECT_TRUE(IAPManager::Instance()->PendingGrants().empty());
        EXPECT_EQ(Device(), Server().balances);
    });
    EXPECT_EQ(Server().orders, ordersGranted + static_cast<int>(kEveryKind.size()));
    EXPECT_EQ(Server().balances.payCount, beforeReconcile.payCount + static_cast<int>(kEveryKind.size()));
    const ServerState settled = Server();
    Session();
    EXPECT_EQ(Server().balances, settled.balances);
    EXPECT_EQ(Server().orders, settled.orders);
}

TEST_F(StorePurchaseFlowTest, AGameStoppedBetweenTheStoreAndTheServersAnswerIsGrantedOnceAtTheNextStart) {
    struct Case {
        const char* stoppedWhen;
        bool serverHeardIt;
    };
    const Case cases[] = {{"the store had taken the payment, nothing was sent", false},
                          {"the server had granted it, its answer was not read", true}};
    for (const Case& c : cases) {
        Session();
        const ServerState before = Server();
        Session([&](engine::World& world) {
            auto* billing = platform::BillingStandIn::Current();
            if (c.serverHeardIt) {
                IAPManager::Instance()->BuyProduct("qx_a_jewel_299", Enum_PurchaseType::cash, {});
                EXPECT_TRUE(Until(world, [&] { return Server().orders == before.orders + 1; }))
                    << c.stoppedWhen;
            } else {
                IAPManager::Instance()->PurchaseItem("qx_a_jewel_299", {}, {});
                EXPECT_TRUE(Until(world, [&] { return !billing->UnconfirmedPurchases().empty(); }))
                    << c.stoppedWhen;
            }
            EXPECT_EQ(billing->UnconfirmedPurchases().size(), 1u) << c.stoppedWhen;
        });
        Session([&](engine::World& world) {
            EXPECT_TRUE(Settled(world)) << c.stoppedWhen;
            EXPECT_EQ(Device(), Server().balances) << c.stoppedWhen;
        });
        const ServerState after = Server();
        EXPECT_EQ(after.orders, before.orders + 1) << c.stoppedWhen;
        EXPECT_EQ(after.balances.cash, before.balances.cash + 60) << c.stoppedWhen;
        EXPECT_EQ(after.balances.payCount, before.balances.payCount + 1) << c.stoppedWhen;
    }
}

}  // namespace
