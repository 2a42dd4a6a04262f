// The platform store stand-in: its initialisation fails for each reason a store gives, a purchase
// ends as scripted with one answer, a paid purchase carries a record signed under the shared key
// and stays with the store until the game confirms it, and what is left unconfirmed (or was
// pending) is delivered again at the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/io/Assets.h"
#include "engine/io/Hmac.h"
#include "platform/store/BillingStandIn.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

// Stores each callback without judging or confirming anything, so the test decides when a purchase
// is confirmed. The store receives a plain pointer to it and must not call back after it is gone.
struct Recorder : BillingStandIn::Listener {
    // Empty means no answer yet, which keeps silence apart from a reported failure.
    std::optional<bool> initialized;
    std::optional<InitializationFailureReason> initFailure;
    // The flag is true for a purchase delivered again at a start and false for one made in the
    // current run.
    std::vector<std::pair<StorePurchase, bool>> paid;
    std::vector<std::pair<std::string, PurchaseFailureReason>> failed;
    void OnInitialized() override { initialized = true; }
    void OnInitializeFailed(InitializationFailureReason reason) override {
        initialized = false;
        initFailure = reason;
    }
    void ProcessPurchase(const StoreProduct&, const StorePurchase& p, bool again) override {
        paid.push_back({p, again});
    }
    void OnPurchaseFailed(const std::string& id, PurchaseFailureReason reason) override {
        failed.push_back({id, reason});
    }
};

// A restart is played by building a second store over the same state file. The stores answer on
// frames, which the headless backend steps, so every request is followed by Frames before its
// result is checked.
class BillingStandInTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        // The random suffix keeps test processes that run at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("nestwell-billing-" + std::to_string(random()));
        fs::create_directories(dir);
        table = dir / "products.json";
        // The table and the ids registered below overlap in two products. "not_registered" is only
        // in the table and "qx_a_coin_299" is only among the ids, so each covers one kind of
        // mismatch.
        std::ofstream(table) << R"({"products": [
            {"id": "qx_a_jewel_299", "priceText": "$2.99", "price": 2.99, "currency": "USD", "title": "60 Jewels"},
            {"id": "vd_vip_pass", "priceText": "$9.99", "price": 9.99, "currency": "USD", "title": "VIP"},
            {"id": "not_registered", "priceText": "$1", "price": 1, "currency": "USD", "title": "x"}]})";
    }
    void TearDown() override {
        // With an error code, a failed removal does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Each call returns the same state file and key, so stores started one after another share
    // their purchases. The fixed clock lets a test compare purchaseTime exactly.
    BillingStandIn::Config Config() const {
        BillingStandIn::Config config;
        config.productTable = table;
        config.stateFile = dir / "store_purchases.json";
        config.receiptKey = "shared-key";
        config.now = [] { return int64_t{1'800'000'000}; };
        return config;
    }
    void Frames(int n = 3) { headless.Step(n); }
    // A store started with `config` and its listener's record after the start.
    std::unique_ptr<BillingStandIn> Start(BillingStandIn::Config config, Recorder& recorder) {
        auto billing = std::make_unique<BillingStandIn>(std::move(config));
        billing->Initialize(ids, &recorder);
        // Purchases left from an earlier start are delivered within these frames too, so callers
        // can check paid as soon as Start returns.
        Frames();
        return billing;
    }

    fs::path dir, table;
    std::vector<std::string> ids = {"qx_a_jewel_299", "vd_vip_pass", "qx_a_coin_299"};
    engine::World world;
    // Built from world, so it has to be declared after it; it is then also destroyed first.
    engine::HeadlessBackend headless{world, {.realFonts = false}};
};

TEST_F(BillingStandInTest, InitialisationFailsForEachReasonAndKnowsOnlyRegisteredProducts) {
    struct Case {
        const char* what;
        std::function<void(BillingStandIn::Config&)> change;
        // Empty means that the start is expected to succeed.
        std::optional<InitializationFailureReason> failure;
    };
    const Case cases[] = {
        {"scripted: purchasing unavailable",
         [](auto& c) { c.initFailure = InitializationFailureReason::PurchasingUnavailable; },
         InitializationFailureReason::PurchasingUnavailable},
        {"no product table", [&](auto& c) { c.productTable = dir / "missing.json"; },
         InitializationFailureReason::AppNotKnown},
        {"a table without a registered product",
         [&](auto& c) {
             // The temporary stream closes at the end of this statement, so the table is complete
             // before the store reads it.
             std::ofstream(dir / "other.json") << R"({"products": [{"id": "not_registered"}]})";
             c.productTable = dir / "other.json";
         },
         InitializationFailureReason::NoProductsAvailable},
        {"the shipped kind of table", [](auto&) {}, std::nullopt},
    };
    for (const Case& c : cases) {
        Recorder recorder;
        BillingStandIn::Config config = Config();
        c.change(config);
        auto billing = Start(std::move(config), recorder);
        // Stops on silence, which the comparisons below could mistake for a success without a
        // failure reason.
        ASSERT_TRUE(recorder.initialized.has_value()) << c.what;
        EXPECT_EQ(recorder.initFailure, c.failure) << c.what;
        EXPECT_EQ(billing->IsInitialized(), !c.failure) << c.what;
        if (!c.failure) {
            // Three ids are registered and three are in the table, but only the two found in both
            // become products.
            EXPECT_EQ(billing->Products().size(), 2u) << c.what;
            EXPECT_EQ(billing->Product("not_registered"), nullptr) << c.what;
        }
    }
}

TEST_F(BillingStandInTest, APaidPurchaseIsSignedAndKeptUntilConfirmed) {
    Recorder recorder;
    auto billing = Start(Config(), recorder);
    billing->InitiatePurchase("qx_a_jewel_299", "player-7");
    Frames();
    ASSERT_EQ(recorder.paid.size(), 1u);
    // A reference into the vector, valid only while nothing more is added to this recorder. The
    // later stores report to recorders of their own.
    const StorePurchase& p = recorder.paid[0].first;
    EXPECT_FALSE(recorder.paid[0].second);
    const auto record = nlohmann::json::parse(p.purchaseData);
    EXPECT_EQ(record["orderId"], p.orderId);
    EXPECT_EQ(record["productId"], "qx_a_jewel_299");
    EXPECT_EQ(record["player"], "player-7");
    EXPECT_EQ(record["purchaseTime"], 1'800'000'000);
    // The signature covers the exact text of purchaseData. Parsing the record and writing it out
    // again could change the bytes and break the match.
    EXPECT_EQ(p.signature, engine::Hmac::Sha256Hex("shared-key", p.purchaseData));

    // Still the store's at the next start, delivered again; confirmed, it is gone for good.
    Recorder next;
    // The first store is still alive, so the purchase can only have come from the state file,
    // which means it was saved before any confirmation.
    auto again = Start(Config(), next);
    ASSERT_EQ(next.paid.size(), 1u);
    EXPECT_TRUE(next.paid[0].second);
    EXPECT_EQ(next.paid[0].first.orderId, p.orderId);
    again->ConfirmPendingPurchase(p.orderId);
    Recorder last;
    // The returned store is dropped at once; its start frames have already run inside Start.
    Start(Config(), last);
    EXPECT_TRUE(last.paid.empty());
}

TEST_F(BillingStandInTest, EveryScriptedEndGivesOneAnswerAndOnlyAPendingPaymentIsPaidLater) {
    struct Case {
        PurchaseScript script;
        const char* product;
        std::optional<PurchaseFailureReason> failure;
        bool paidAtNextStart;
    };
    // The last case scripts a success for a product without a table row, and the missing product
    // decides the answer.
    const Case cases[] = {
        {PurchaseScript::Success, "qx_a_jewel_299", std::nullopt, false},
        {PurchaseScript::Cancel, "qx_a_jewel_299", PurchaseFailureReason::UserCancelled, false},
        {PurchaseScript::Fail, "qx_a_jewel_299", PurchaseFailureReason::DuplicateTransaction, false},
        {PurchaseScript::Pending, "qx_a_jewel_299", PurchaseFailureReason::PaymentPending, true},
        {PurchaseScript::Success, "qx_a_coin_299", PurchaseFailureReason::ProductUnavailable, false},
    };
    for (const Case& c : cases) {
        // Each case starts with an empty store. The pending case leaves its payment unconfirmed,
        // and without this it would be delivered again in the next case and make two answers
        // there.
        fs::remove(dir / "store_purchases.json");
        BillingStandIn::Config config = Config();
        config.purchaseScript = c.script;
        // Set for each case, though only the Fail script may report it; the other cases would show
        // if it leaked into them.
        config.failReason = PurchaseFailureReason::DuplicateTransaction;
        Recorder recorder;
        auto billing = Start(config, recorder);
        billing->InitiatePurchase(c.product, "p");
        Frames();
        // One in total rules out both silence and a purchase that is paid and also fails.
        EXPECT_EQ(recorder.paid.size() + recorder.failed.size(), 1u) << c.product;
        if (c.failure) {
            ASSERT_EQ(recorder.failed.size(), 1u);
            EXPECT_EQ(recorder.failed[0].second, *c.failure);
        }
        // A success left unconfirmed would also come back at the next start, and the count below
        // could no longer tell it from a pending payment.
        if (!c.failure)
            billing->ConfirmPendingPurchase(recorder.paid.at(0).first.orderId);
        Recorder next;
        Start(Config(), next);
        EXPECT_EQ(next.paid.size(), c.paidAtNextStart ? 1u : 0u) << static_cast<int>(c.script);
    }
}

TEST_F(BillingStandInTest, ASecondPurchaseWhileTheFirstWaitsForThePlayerIsRefused) {
    BillingStandIn::Config config = Config();
    std::function<void(bool)> answer;
    // The dialog only stores its callback, which holds the first purchase open until the test
    // answers.
    config.confirmDialog = [&](const StoreProduct&, std::function<void(bool)> a) { answer = std::move(a); };
    Recorder recorder;
    auto billing = Start(config, recorder);
    billing->InitiatePurchase("qx_a_jewel_299", "p");
    // If this purchase opened a dialog, it would overwrite answer, and the product check at the
    // end would find the VIP pass instead of the jewels.
    billing->InitiatePurchase("vd_vip_pass", "p");
    Frames();
    ASSERT_EQ(recorder.failed.size(), 1u);
    EXPECT_EQ(recorder.failed[0].second, PurchaseFailureReason::ExistingPurchasePending);
    ASSERT_TRUE(answer);
    // The refusal must not have disturbed the first purchase: confirming it now still pays it.
    answer(true);
    Frames();
    ASSERT_EQ(recorder.paid.size(), 1u);
    EXPECT_EQ(recorder.paid[0].first.productId, "qx_a_jewel_299");
}

}  // namespace
