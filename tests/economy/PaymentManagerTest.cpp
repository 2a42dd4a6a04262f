/*
 * Checks what happens when a jewel or battery balance is too small for a price, and how jewels are
 * spent. A failed check walks the store road: it reports the click, stops at a lost connection or
 * an unready store, then shows the starter pack or the store. The fixture's hooks write each step
 * to one list, so the tests compare order as well as content.
 */
#include <string>
#include <vector>

#include "EconomyWorld.h"
#include "economy/PaymentManager.h"

using economy_test::EconomyWorld;

namespace {

// The store road with every step written down in order.
class PaymentTest : public EconomyWorld {
protected:
    void SetUp() override {
        EconomyWorld::SetUp();
        pay = PaymentManager::Instance();
        PaymentManager::StoreRoad& road = pay->storeRoad;
        road.reportJewelButtonClick = [this] { steps.push_back("click"); };
        // The state hooks read the fixture's fields when called, so a test can change the road
        // after SetUp.
        road.isOffline = [this] { return offline; };
        road.showConnectionLost = [this] { steps.push_back("connection lost"); };
        road.isPurchaseReady = [this] { return ready; };
        road.initPurchase = [this] {
            steps.push_back("init store");
            // The store becomes ready at once, so the next check in the same test gets through.
            ready = true;
        };
        road.canOfferStarterPack = [this] { return starterPack; };
        road.showStarterPack = [this](std::function<void()> onClosed) {
            steps.push_back("starter pack");
            // The callback is kept, not run, so the test decides when the pack closes.
            closeStarterPack = std::move(onClosed);
        };
        road.showStore = [this](EnumGoodsType type) {
            steps.push_back(type == EnumGoodsType::Gem ? "store jewels" : "store batteries");
        };
    }

    PaymentManager* pay = nullptr;
    std::vector<std::string> steps;
    bool offline = false, ready = true, starterPack = false;
    std::function<void()> closeStarterPack;
};

// A check only compares: 50 against 50 passes without a step, 51 fails, and the balance is still
// 50 afterwards.
TEST_F(PaymentTest, AnExactBalancePassesAndAShortageOpensTheStoreOnItsGoods) {
    EXPECT_TRUE(pay->CheckJewel(50));
    EXPECT_TRUE(steps.empty());
    EXPECT_FALSE(pay->CheckJewel(51));
    EXPECT_FALSE(pay->CheckBattery(11));
    EXPECT_EQ(steps, (std::vector<std::string>{"click", "store jewels", "click", "store batteries"}));
    EXPECT_EQ(DataManager::MyInfo().cash, 50);
}

TEST_F(PaymentTest, OfflineOrANotReadyStoreShowsOnlyTheConnectionLostPopup) {
    offline = true;
    pay->CheckJewel(500);
    EXPECT_EQ(steps, (std::vector<std::string>{"click", "connection lost"}));

    // Offline stops without starting the store. An unready store shows the same popup but is also
    // initialised, so the second check opens it.
    steps.clear();
    offline = false;
    ready = false;
    pay->CheckJewel(500);
    pay->CheckJewel(500);
    EXPECT_EQ(steps,
              (std::vector<std::string>{"click", "connection lost", "init store", "click", "store jewels"}));
}

TEST_F(PaymentTest, TheStarterPackComesFirstAndItsCloseOpensTheStore) {
    starterPack = true;
    pay->CheckJewel(500);
    EXPECT_EQ(steps, (std::vector<std::string>{"click", "starter pack"}));
    // Calling an empty std::function throws, so the test stops here if no callback was handed
    // over.
    ASSERT_TRUE(closeStarterPack);
    closeStarterPack();
    EXPECT_EQ(steps.back(), "store jewels");
}

// The return value is the balance after the call: 80 is refused and gives 50, then 30 gives 20.
TEST_F(PaymentTest, ASpendLargerThanTheBalanceChangesNothing) {
    EXPECT_EQ(pay->SpendJewel(80), 50);
    EXPECT_EQ(pay->SpendJewel(30), 20);
    EXPECT_EQ(DataManager::MyInfo().cash, 20);
}

}  // namespace
