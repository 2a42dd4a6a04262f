// The purchase facade over a store module the test drives: one initialisation at a time and a
// new module after a failed one; the answers before the store is ready; the currency symbol the
// first product fixes; and one purchase at a time, a second one refused without touching the
// first one's callbacks.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EconomyWorld.h"
#include "economy/store/IAPManager.h"

using economy_test::EconomyWorld;

namespace {

struct FakeModule : platform::IAPModule {
    explicit FakeModule(int& made) { ++made; }
    void Initialize(std::function<void(bool)> done) override { initDone = std::move(done); }
    std::string GetProductPriceString(const std::string& id) const override { return "$" + id; }
    std::string GetProductCurrencyCode(const std::string& id) const override {
        return id == "euro" ? "EUR" : "USD";
    }
    void PurchaseItem(const std::string& id, SuccessCallback ok, FailCallback fail) override {
        purchases.push_back(id);
        onOk = std::move(ok);
        onFail = std::move(fail);
    }
    std::function<void(bool)> initDone;
    std::vector<std::string> purchases;
    SuccessCallback onOk;
    FailCallback onFail;
};

struct Failure : platform::IAPFailResult {
    std::string GetReason() const override { return "UserCancelled"; }
};

class IAPManagerTest : public EconomyWorld {
protected:
    void SetUp() override {
        EconomyWorld::SetUp();
        iap = IAPManager::Instance();
        iap->SetModuleFactory([this] {
            auto module = std::make_unique<FakeModule>(made);
            last = module.get();
            return module;
        });
    }
    void Ready() {
        iap->Initialize();
        last->initDone(true);
    }

    IAPManager* iap = nullptr;
    FakeModule* last = nullptr;
    int made = 0;
};

TEST_F(IAPManagerTest, OneInitialisationAtATimeAndANewModuleAfterAFailure) {
    EXPECT_EQ(iap->GetProductMoneyString("qx_a_jewel_299"), "none");
    EXPECT_EQ(iap->GetProductTitle("qx_a_jewel_299"), "Title");
    EXPECT_EQ(iap->GetProductCurrencySymbol("qx_a_jewel_299"), "");
    iap->Initialize();
    iap->Initialize();
    EXPECT_EQ(made, 1);
    last->initDone(false);
    EXPECT_FALSE(iap->IsReady());
    EXPECT_FALSE(iap->BuyProduct("qx_a_jewel_299", VexaFramework::Network::Enum_PurchaseType::cash, {}));
    iap->Initialize();
    EXPECT_EQ(made, 2);
    last->initDone(true);
    EXPECT_TRUE(iap->IsReady());
    iap->Initialize();
    EXPECT_EQ(made, 2);
    EXPECT_EQ(iap->GetProductMoneyString("qx_a_jewel_299"), "$qx_a_jewel_299");
    // The first product asked fixes the symbol for the run.
    EXPECT_EQ(iap->GetProductCurrencySymbol("euro"), "\u20ac");
    EXPECT_EQ(iap->GetProductCurrencySymbol("qx_a_jewel_299"), "\u20ac");
}

TEST_F(IAPManagerTest, ASecondPurchaseWhileOneRunsIsRefusedAndTheFirstKeepsItsCallbacks) {
    Ready();
    std::optional<PurchaseOutcome> first;
    ASSERT_TRUE(iap->BuyProduct("qx_a_jewel_299", VexaFramework::Network::Enum_PurchaseType::cash,
                                [&](const PurchaseOutcome& o) { first = o; }));
    bool secondCalled = false;
    EXPECT_FALSE(iap->BuyProduct("qx_a_coin_299", VexaFramework::Network::Enum_PurchaseType::coin,
                                 [&](const PurchaseOutcome&) { secondCalled = true; }));
    EXPECT_FALSE(iap->PurchaseItem("qx_a_coin_299", nullptr, nullptr));
    EXPECT_EQ(last->purchases, std::vector<std::string>{"qx_a_jewel_299"});
    last->onFail(Failure{});
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->status, PurchaseStatus::StoreFailed);
    EXPECT_EQ(first->failReason, "UserCancelled");
    EXPECT_FALSE(secondCalled);
    EXPECT_EQ(DataManager::MyInfo().cash, 50);
    // Over, so the next one starts.
    EXPECT_TRUE(iap->PurchaseItem("qx_a_coin_299", nullptr, nullptr));
}

}  // namespace
