// The sales popups' buy (shown on the starter pack's popup, whose buy is the shared checkout): the
// roads that start no purchase (offline, a store not ready, a buy already running, a store busy
// with another purchase), the loading blocker that always closes again, the buy button that is
// on again when the store took nothing, and a store answer that comes after the popup is gone.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EconomyWorld.h"
#include "data/bundles/LocalizationText.h"
#include "economy/sales/PopUpStaterPack.h"
#include "economy/sales/SaleOffer.h"
#include "economy/sales/SalesContext.h"
#include "economy/store/IAPManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"

using economy_test::EconomyWorld;
using VexaFramework::Network::Enum_PurchaseType;
using VexaFramework::Popup::PopupManager;

namespace {

struct StoreModule : platform::IAPModule {
    void Initialize(std::function<void(bool)> done) override { initDone = std::move(done); }
    void PurchaseItem(const std::string& id, SuccessCallback, FailCallback fail) override {
        purchases.push_back(id);
        onFail = std::move(fail);
    }
    std::function<void(bool)> initDone;
    std::vector<std::string> purchases;
    FailCallback onFail;
};

struct Cancelled : platform::IAPFailResult {
    std::string GetReason() const override { return "UserCancelled"; }
};

class SaleCheckoutTest : public EconomyWorld {
protected:
    void SetUp() override {
        EconomyWorld::SetUp();
        LocalizationText::Init();
        PopupManager::Instance()->ClearAll();
        VexaFramework::Popup::PopupLibrary::Build();
        iap = IAPManager::Instance();
        iap->SetModuleFactory([this] {
            auto module = std::make_unique<StoreModule>();
            store = module.get();
            ++modulesMade;
            return module;
        });
        context = std::make_shared<SalesContext>();
        context->isOffline = [this] { return offline; };
        context->showConnectionLost = [this] { ++connectionLost; };
        context->showBlocker = [this] { ++blockerShown; };
        context->closeBlocker = [this] { ++blockerClosed; };
        context->store = [this] { return iap; };
        PopUpStaterPack::RegisterTemplate();
        Open();
    }
    // A fresh starter-pack popup on show, its buy through the test's context.
    void Open() {
        popup = PopupManager::Instance()->ShowPopup<PopUpStaterPack>(PopUpStaterPack::NAME);
        ASSERT_NE(popup, nullptr);
        popup->context = context;
        buyButton = nullptr;
        for (engine::Button* b : popup->gameObject()->GetComponentsInChildren<engine::Button>(true))
            if (b->gameObject()->name() == "BuyButton")
                buyButton = b;
        ASSERT_NE(buyButton, nullptr);
    }
    void TearDown() override {
        PopupManager::Instance()->ClearAll();
        EconomyWorld::TearDown();
    }
    void ReadyStore() {
        iap->Initialize();
        store->initDone(true);
    }
    bool Shown() const { return PopupManager::Instance()->currentPopup() == popup; }

    IAPManager* iap = nullptr;
    StoreModule* store = nullptr;
    int modulesMade = 0;
    std::shared_ptr<SalesContext> context;
    PopUpStaterPack* popup = nullptr;
    engine::Button* buyButton = nullptr;
    bool offline = false;
    int connectionLost = 0, blockerShown = 0, blockerClosed = 0;
};

TEST_F(SaleCheckoutTest, OfflineOrWithTheStoreNotReadyNothingIsBought) {
    struct Case {
        const char* name;
        bool offline;
        bool popupStays;
        int modulesMade;  // a store not ready is asked to initialise
    } cases[] = {{"offline", true, false, 0}, {"store not ready", false, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopupManager::Instance()->ClearAll();
        Open();
        connectionLost = blockerShown = 0;
        offline = c.offline;
        popup->Buy();
        EXPECT_EQ(connectionLost, 1);
        EXPECT_EQ(Shown(), c.popupStays);
        EXPECT_EQ(modulesMade, c.modulesMade);
        EXPECT_EQ(blockerShown, 0);
        EXPECT_EQ(store ? store->purchases.size() : 0u, 0u);
    }
}

TEST_F(SaleCheckoutTest, OneBuyAtATimeBehindTheBlockerUntilTheStoreAnswers) {
    ReadyStore();
    popup->Buy();
    popup->Buy();  // a second press while the first one runs
    EXPECT_EQ(store->purchases, std::vector<std::string>{PopUpStaterPack::ProductId});
    EXPECT_EQ(blockerShown, 1);
    EXPECT_EQ(blockerClosed, 0);
    store->onFail(Cancelled{});
    EXPECT_EQ(blockerClosed, 1);
    EXPECT_TRUE(Shown());  // a store failure leaves the offer open
    popup->Buy();          // and it can be bought again
    EXPECT_EQ(store->purchases.size(), 2u);
}

TEST_F(SaleCheckoutTest, AStoreBusyWithAnotherPurchaseLeavesTheButtonOnAndTheBlockerClosed) {
    ReadyStore();
    ASSERT_TRUE(iap->BuyProduct("qx_a_jewel_299", Enum_PurchaseType::cash, {}));
    SaleOffer::Checkout checkout;
    bool answered = false;
    EXPECT_FALSE(checkout.Buy(
        *popup, context, PopUpStaterPack::ProductId, Enum_PurchaseType::package,
        [&](const PurchaseOutcome&) { answered = true; }, buyButton));
    EXPECT_FALSE(checkout.buying());
    EXPECT_TRUE(buyButton->interactable());
    EXPECT_EQ(blockerShown, blockerClosed);
    EXPECT_FALSE(answered);
}

TEST_F(SaleCheckoutTest, AnAnswerAfterThePopupIsGoneClosesTheBlockerAndReachesNoPopup) {
    ReadyStore();
    SaleOffer::Checkout checkout;
    std::optional<PurchaseStatus> answer;
    ASSERT_TRUE(checkout.Buy(
        *popup, context, PopUpStaterPack::ProductId, Enum_PurchaseType::package,
        [&](const PurchaseOutcome& outcome) { answer = outcome.status; }, buyButton));
    EXPECT_FALSE(buyButton->interactable());
    world->DestroyImmediate(popup->gameObject());
    store->onFail(Cancelled{});
    EXPECT_EQ(blockerClosed, 1);
    EXPECT_FALSE(answer.has_value());
}

}  // namespace
