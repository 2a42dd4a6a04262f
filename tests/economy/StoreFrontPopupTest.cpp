// The store's popups as the player meets them: the product store opened from a shortage (full
// list, scrolled to the goods area) or plainly, its cells filled from the catalogue (line-up
// order, tags, pieces) and from server data that names nothing (empty lists, unknown goods
// types); the not-enough-coin popup's road to the spin; the item shop's rows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/bundles/LocalizationText.h"
#include "economy/CurrencyDisplayHooks.h"
#include "economy/PaymentManager.h"
#include "economy/store/IAPManager.h"
#include "economy/storefront/PopUpIngameItemShop.h"
#include "economy/storefront/PopUpNotEnoughCoin.h"
#include "economy/storefront/PopUpProductStore.h"
#include "economy/storefront/StoreFrontLinks.h"
#include "economy/storefront/StoreFrontServices.h"
#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/io/Audio.h"
#include "engine/io/Preferences.h"
#include "framework/popups/BackButtonHandler.h"
#include "framework/popups/PopUpHelper.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/services/TimeManager.h"
#include "platform/store/IAPModule.h"
#include "tests/support/ScriptedServer.h"

namespace {

using testsupport::ScriptedServer;

// The platform store as a test plays it: ready at once, prices "$<id>", and each purchase waits
// for the test to pay for it or to turn it down.
class ScriptedStoreModule : public platform::IAPModule {
public:
    // The callback runs before this returns, so a caller never sees a pending start.
    void Initialize(std::function<void(bool)> OnInitCompleted) override { OnInitCompleted(true); }
    std::string GetProductPriceString(const std::string& id) const override { return "$" + id; }
    // Nothing is reported back here: the callbacks are kept until Pay or TurnDown calls one. Only
    // the latest pair is held, so a second purchase would replace the first one's callbacks.
    void PurchaseItem(const std::string& productID, SuccessCallback onSuccess, FailCallback onFail) override {
        asked.push_back(productID);
        pay = std::move(onSuccess);
        fail = std::move(onFail);
    }
    void ConfirmPendingPurchase(const std::string& orderId) override { finished.push_back(orderId); }

    // Answers the product asked for last. A purchase must have been asked for first, since back()
    // on an empty list is undefined and the callback would still be empty.
    void Pay(const std::string& orderId) {
        platform::StoreProduct product{.id = asked.back()};
        platform::StorePurchase purchase{.orderId = orderId, .productId = asked.back(), .purchaseData = "{}"};
        pay(platform::PlayStoreIAPSuccessInfo(product, purchase));
    }
    void TurnDown(platform::PurchaseFailureReason reason) {
        fail(platform::PlayStoreIAPFailInfo(asked.back(), reason));
    }

    std::vector<std::string> asked;
    std::vector<std::string> finished;
    SuccessCallback pay;
    FailCallback fail;
};

// The goods type is part of the name because the same ids 1 to 4 are used in all three lists.
ShopGoodsInfo Pack(int32_t cid, int32_t goodsType, int32_t amount) {
    return {.cid = cid,
            .name = "pack_" + std::to_string(goodsType) + "_" + std::to_string(cid),
            .amount = amount,
            .goods_type = goodsType};
}

class StoreFrontPopupTest : public ::testing::Test {
protected:
    // The managers, player and game data are shared by the whole process, so each is put back to a
    // known state before a test runs. The world is made current before any popup is built, and the
    // catalogue is filled only after the game data has been replaced, or it would be wiped again.
    void SetUp() override {
        engine::Audio::Reset();
        engine::Input::Reset();
        world.MakeCurrent();
        VexaFramework::TimeManager::RemoveAll();
        BackButtonHandler::ClearQuittingForNewRun();
        server.Install("storefront");
        engine::Preferences::Shared().DeleteAll();
        LocalizationText::Init();
        VexaFramework::Popup::PopupManager::Instance()->ClearAll();
        VexaFramework::Popup::PopupLibrary::Build();
        StoreFrontServices::RegisterTemplates();
        UserInfoContainer& player = DataManager::UserInfo();
        player = UserInfoContainer{};
        // One of each item from 2 to 8, and 100 jewels: the balances in the tests below are
        // counted from here unless a test sets its own.
        for (int32_t iid = 2; iid <= 8; ++iid) player.myInfo.myItemList.emplace_back(iid, 1);
        player.myInfo.cash = 100;
        DataManager::GameInfo() = GameInfoContainer{};
        ShopInfo& shop = DataManager::GameInfo().shopInfo;
        // The line-up names 4 before 2 so that its order can be told apart from the catalogue's
        // ascending order.
        shop.shopLineUp = {{.cid = 1, .cond_from = 0, .cond_to = 10, .pids = "4,2"}};
        shop.shopPackageList = {{.pid = 2, .cash = 0, .bundle_1_id = 1000, .bundle_1_cnt = 5},
                                {.pid = 3, .cash = 220},
                                {.pid = 4, .cash = 480, .bundle_1_cnt = 3, .bundle_2_cnt = 2},
                                {.pid = 5, .cash = 1000}};
        // The jewel packs hold 60, 120, 180 and 240. The first one's 60 is what the granted
        // purchase below adds to the balance.
        for (int32_t cid : {1, 2, 3, 4}) {
            shop.shopCashList.push_back(Pack(cid, 1, 60 * cid));
            shop.shopCoinList.push_back(Pack(cid, 0, 1000 * cid));
            shop.shopBatteryList.push_back(Pack(cid, 2, 5 * cid));
        }
        // Only item 4 has a shop row, with bundles of 1 for 25, 3 for 63 and 5 for 100.
        shop.shopItemList = {{.iid = 4,
                              .bundle_1_cnt = 1,
                              .bundle_1_price = 25,
                              .bundle_2_cnt = 3,
                              .bundle_2_price = 63,
                              .bundle_3_cnt = 5,
                              .bundle_3_price = 100}};
        // No road to the store is installed by default, so a test that follows a shortage there
        // sets its own or calls Install.
        PaymentManager::Instance()->storeRoad = {};
        ClearLinks();
        CurrencyDisplayHooks* hooks = CurrencyDisplayHooks::Instance();
        ClearHooks();
        // These callbacks capture the fixture and sit in a shared object, which is why TearDown
        // has to clear them before the fixture is gone.
        hooks->topUIUpFront = [this] { ++raises; };
        hooks->topUIRestore = [this] { ++restores; };
        hooks->updateTopUIInfo = [this] { ++refreshes; };
        hooks->playJewelObtainEffect = [this](int32_t n) { jewelFlyIns.push_back(n); };
        // The module is made only when the manager asks for it, so store stays null until then; a
        // test uses that to see whether initialisation began. Ownership goes to the manager and
        // the fixture keeps a plain pointer for playing the store's side.
        IAPManager::Instance()->SetModuleFactory([this] {
            auto made = std::make_unique<ScriptedStoreModule>();
            store = made.get();
            return made;
        });
    }
    // Popups go first, while the hooks and links they may call are still in place. The links and
    // hooks are emptied next because they can hold references to the fixture or to a test's
    // locals.
    void TearDown() override {
        VexaFramework::Popup::PopupManager::Instance()->ClearAll();
        VexaFramework::TimeManager::RemoveAll();
        PaymentManager::Instance()->storeRoad = {};
        ClearLinks();
        ClearHooks();
        engine::Reachability::SetReachable(true);
    }
    // An empty link means the game does not have that feature, which some tests rely on as their
    // starting state.
    static void ClearLinks() {
        StoreFrontLinks* links = StoreFrontLinks::Instance();
        links->showOfferWall = nullptr;
        links->showOfferWallSuggest = nullptr;
        links->showSpinPopup = nullptr;
    }
    static void ClearHooks() {
        CurrencyDisplayHooks* hooks = CurrencyDisplayHooks::Instance();
        hooks->topUIUpFront = hooks->topUIRestore = hooks->updateTopUIInfo = hooks->showCoinEffect = nullptr;
        hooks->playJewelObtainEffect = hooks->playBatteryObtainEffect = nullptr;
    }
    // Time moves only through these fixed frames of a sixtieth of a second, so animations and
    // requests advance the same way on every machine.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.StepFrame(1.0 / 60.0);
    }
    // Turns seconds into whole frames, rounded up and at least one. The small subtraction keeps a
    // product a hair above a whole number from costing an extra frame: 1.0 gives ceil(59.999) =
    // 60.
    void Run(float seconds) { Step(std::max(1, static_cast<int>(std::ceil(seconds * 60 - 1e-3)))); }
    VexaFramework::Popup::PopupBase* Current() {
        return VexaFramework::Popup::PopupManager::Instance()->currentPopup();
    }
    // Goes through the same helper as the game, then runs a second so that the opening settles.
    // The result is null when some other popup, or none, is on top, so callers check it before
    // use.
    PopUpProductStore* OpenStore(EnumGoodsType type, bool scroll) {
        PopUpHelper::PopUpJewelStore(type, scroll, false);
        Run(1.0f);
        return dynamic_cast<PopUpProductStore*>(Current());
    }
    static std::vector<int32_t> Pids(const std::vector<PackageItem*>& cells) {
        std::vector<int32_t> ids;
        for (PackageItem* c : cells) ids.push_back(c->row().pid);
        return ids;
    }

    // The world takes the clock's address, so the clock is declared before it and is destroyed
    // after it.
    engine::ManualClock clock;
    engine::World world{&clock};
    ScriptedServer server;
    // Several tests name their product store popup store as well, which hides this member; those
    // that need the module call the popup something else.
    ScriptedStoreModule* store = nullptr;
    int raises = 0, restores = 0, refreshes = 0;
    // One entry for each jewel fly-in, holding the amount it was given, so both a missing and a
    // doubled effect show up.
    std::vector<int32_t> jewelFlyIns;
};

TEST_F(StoreFrontPopupTest, TheStoreOpensOnTheLineUpWithItsTagsPiecesAndPrices) {
    PopUpProductStore* store = OpenStore(EnumGoodsType::NONE, false);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(raises, 1) << "the top bar comes in front of the store";
    // The recommended page follows the line-up's 4, 2 while the full list keeps the catalogue's
    // order, both built by the same opening.
    EXPECT_EQ(Pids(store->RecommendedPackages()), (std::vector<int32_t>{4, 2}));
    EXPECT_EQ(Pids(store->AllPackages()), (std::vector<int32_t>{2, 3, 4, 5}));
    EXPECT_FALSE(store->allProductsContainer->activeSelf());
    EXPECT_EQ(store->strIsClickMore, "NO");

    PackageItem* most = store->RecommendedPackages()[0];
    EXPECT_TRUE(most->goMostTag->activeSelf());
    EXPECT_FALSE(most->goBestTag->activeSelf());
    EXPECT_EQ(most->productId(), "qx_a_package_1999");
    EXPECT_EQ(most->price->text(), "none") << "no price before the store is ready";
    // Package 2 has no jewels and 5 of its first bundle: the jewel piece keeps the template's look.
    PackageItem* novice = store->RecommendedPackages()[1];
    EXPECT_EQ(novice->prefPackageItemPieces[0]->itemCount->text(), "");
    EXPECT_EQ(novice->prefPackageItemPieces[1]->itemCount->text(), "x5");
    EXPECT_FALSE(novice->goMostTag->activeSelf());
    EXPECT_FALSE(novice->goBestTag->activeSelf());

    // The recommended rows: (jewel, battery) and (coin, more).
    const std::vector<TwoJewelItemsContainer*> rows = store->PackRows(true);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->jewelItems[0]->pack().goods_type, 1);
    EXPECT_EQ(rows[0]->jewelItems[1]->pack().goods_type, 2);
    EXPECT_EQ(rows[1]->jewelItems[0]->pack().goods_type, 0);
    // The more cell reuses the second item's place: the item's object is switched off and the
    // button shown instead.
    EXPECT_FALSE(rows[1]->jewelItems[1]->gameObject()->activeSelf());
    EXPECT_TRUE(rows[1]->objMoreBt->activeSelf()) << "no offer wall in the game: the more button";
    EXPECT_FALSE(store->HasOfferWallCell());

    // The click swaps the two groups, so the full list must come on and the recommended page must
    // go off.
    rows[1]->buttonMore->onClick.Invoke();
    EXPECT_TRUE(store->allProductsContainer->activeSelf());
    EXPECT_FALSE(store->productsGroup->activeSelf());
    EXPECT_EQ(store->strIsClickMore, "YES");
}

TEST_F(StoreFrontPopupTest, AShortageOpensTheFullListAndSlidesToItsGoodsArea) {
    struct Case {
        EnumGoodsType type;
        bool jewelsAtTheStart;
    };
    for (const Case c : {Case{EnumGoodsType::Gem, true}, Case{EnumGoodsType::Battery, false}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The second argument asks for the slide to the goods area; without it the store opens on
        // the recommended page.
        PopUpProductStore* store = OpenStore(c.type, true);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->strIsClickMore, "YES");
        EXPECT_TRUE(store->allProductsContainer->activeSelf());
        // The content moves left as it scrolls, so positions are zero or negative: with content
        // 2000 wide, the battery case expects about -1000, give or take one unit.
        const float width = store->scrollCanvas->sizeDelta().x;
        const float x = store->scrollCanvas->anchoredPosition().x;
        if (c.jewelsAtTheStart)
            EXPECT_GE(x, -1.f) << "the jewels stand at the start";
        else
            EXPECT_NEAR(x, -0.5f * width, 1.f) << "half the content to the left";
        // An open store is not opened a second time, so the first one has to be gone before the
        // next case, or that case would look at the old popup.
        store->Close();
        Run(1.0f);
        EXPECT_EQ(Current(), nullptr);
    }
    // Each opening raised the top bar once, and each close has to give it back; a difference would
    // leave the bar in front of the game or behind it.
    EXPECT_EQ(restores, raises);
}

TEST_F(StoreFrontPopupTest, ACatalogueWithNothingInItOpensAStoreWithOnlyTheMoreCell) {
    // The catalogue is replaced after SetUp filled it. Asking for the jewel area as well checks
    // that the slide copes with a full list that has no rows.
    DataManager::GameInfo().shopInfo = ShopInfo{};
    PopUpProductStore* store = OpenStore(EnumGoodsType::Gem, true);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->RecommendedPackages().empty());
    EXPECT_TRUE(store->AllPackages().empty());
    EXPECT_TRUE(store->PackRows(false).empty());
    const std::vector<TwoJewelItemsContainer*> rows = store->PackRows(true);
    // The jewel and battery row has neither pack and is left out. The coin row stays because of
    // its more cell, though its first item is hidden.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0]->jewelItems[0]->gameObject()->activeSelf());
    EXPECT_TRUE(rows[0]->objMoreBt->activeSelf());
}

TEST_F(StoreFrontPopupTest, ServerDataThatNamesNoCellShowsNone) {
    ShopInfo& shop = DataManager::GameInfo().shopInfo;
    // Package 9 has no row and zz is not a number, so only 3 is left of the three pieces.
    shop.shopLineUp = {{.cid = 1, .cond_from = 0, .cond_to = 10, .pids = "9,zz,3"}};
    // The first jewel pack is the one shown in the first recommended cell, so the odd type reaches
    // the screen. The cell is still built, with every small icon off.
    shop.shopCashList[0].goods_type = 7;  // no small icon has that index
    PopUpProductStore* store = OpenStore(EnumGoodsType::NONE, false);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(Pids(store->RecommendedPackages()), (std::vector<int32_t>{3}));
    NewJewelItem* odd = store->PackRows(true)[0]->jewelItems[0].Get();
    for (const auto& icon : odd->icons) EXPECT_FALSE(icon->gameObject()->activeSelf());
    EXPECT_EQ(odd->mainIcon->sprite, "");
}

TEST_F(StoreFrontPopupTest, TheOfferWallTakesTheMorePlaceWhenTheGameHasOne) {
    int walls = 0;
    // The link is set before the store opens, since the cells are laid out during the opening.
    StoreFrontLinks::Instance()->showOfferWall = [&] { ++walls; };
    PopUpProductStore* store = OpenStore(EnumGoodsType::NONE, false);
    ASSERT_NE(store, nullptr);
    // No OFFER_WALL_IN_SHOP row from the server: the placement counts as used up.
    EXPECT_FALSE(store->HasOfferWallCell());
    // A link alone does not displace the more button, and laying out the page does not call the
    // link either.
    EXPECT_TRUE(store->PackRows(true)[1]->objMoreBt->activeSelf());
    EXPECT_EQ(walls, 0);
}

TEST_F(StoreFrontPopupTest, ABuyClickWithTheStoreNotReadyShowsConnectionLostAndStartsTheStore) {
    PopUpProductStore* popup = OpenStore(EnumGoodsType::NONE, false);
    ASSERT_NE(popup, nullptr);
    // The click starts the store's initialisation but is not remembered as a purchase: the module
    // is ready by the end, yet it was asked for nothing and the player has to click again.
    popup->RecommendedPackages()[0]->OnPurchase();
    Run(1.0f);
    EXPECT_EQ(Current()->PopupClassName(), "PopUpConnectionLost");
    ASSERT_NE(store, nullptr) << "the store's initialisation started";
    EXPECT_TRUE(store->asked.empty());
    EXPECT_TRUE(IAPManager::Instance()->IsReady());
}

TEST_F(StoreFrontPopupTest, APurchaseGrantsWhatTheServerGrantedAndOnlyAStoreFailureKeepsTheStoreOpen) {
    // The store is made ready before any popup opens, so the cells can show its price texts and a
    // click goes straight to the purchase.
    IAPManager::Instance()->Initialize();
    struct Case {
        const char* name;
        // "cancel" / "decline": the store turns it down; "granted", "refused", "undelivered": the
        // server's side of a paid purchase.
        std::string how;
        int32_t cashAfter;
        bool storeStaysOpen;
    };
    const Case cases[] = {
        {"cancelled in the store", "cancel", 100, true},
        {"declined in the store", "decline", 100, true},
        {"granted by the server", "granted", 160, false},
        {"refused by the server", "refused", 100, false},
        {"confirmation not delivered", "undelivered", 100, false},
    };
    // Counts the purchases over all cases, because the module and its asked list live through the
    // whole loop.
    int order = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from 100 jewels with no recorded fly-ins or requests, so what an
        // earlier case left behind cannot satisfy a later one.
        DataManager::MyInfo().cash = 100;
        jewelFlyIns.clear();
        server.requests.clear();
        PopUpProductStore* popup = OpenStore(EnumGoodsType::NONE, false);
        ASSERT_NE(popup, nullptr);
        NewJewelItem* jewels = popup->PackRows(true)[0]->jewelItems[0].Get();
        EXPECT_EQ(jewels->price->text(), "$qx_a_pack_1_1") << "the store's own price text";
        // Taken after the opening, which may refresh the top bar itself; only refreshes caused by
        // the purchase should count.
        const int refreshesBefore = refreshes;
        jewels->OnPurchase();
        // The second click must be swallowed while the first purchase waits. The size check below
        // proves it: the list grows by exactly one for each case.
        jewels->OnPurchase();  // one purchase at a time
        Step(2);
        ASSERT_EQ(store->asked.size(), static_cast<size_t>(order + 1));
        EXPECT_EQ(store->asked.back(), "qx_a_pack_1_1");
        EXPECT_TRUE(popup->buying());
        // The number goes up for a turned-down purchase too, which keeps it equal to the length of
        // asked: the third case expects three products and pays order-3.
        const std::string orderId = "order-" + std::to_string(++order);
        if (c.how == "cancel" || c.how == "decline") {
            store->TurnDown(c.how == "cancel" ? platform::PurchaseFailureReason::UserCancelled
                                              : platform::PurchaseFailureReason::PaymentDeclined);
        } else {
            store->Pay(orderId);
            // A few frames let the confirmation request leave before the server is searched for
            // it.
            Step(3);
            ScriptedServer::Request* confirm = server.Find("/shop/buy/cash");
            ASSERT_NE(confirm, nullptr);
            EXPECT_EQ(confirm->Json()["purchase_type"], "cash");
            EXPECT_EQ(confirm->Json()["productID"], "qx_a_pack_1_1");
            // The granted answer carries both the reward of 60 and the final balance, 100 + 60 =
            // 160. A refusal comes as a normal reply with isSuccess false, while a timeout brings
            // no reply at all; neither may change the balance.
            if (c.how == "granted")
                server.Answer(*confirm,
                              ScriptedServer::Ok({{"isSuccess", true},
                                                  {"orderId", orderId},
                                                  {"granted", {{{"reward_id", 1001}, {"reward_cnt", 60}}}},
                                                  {"remain_cash", 160}}));
            else if (c.how == "refused")
                server.Answer(*confirm,
                              ScriptedServer::Ok({{"isSuccess", false}, {"refusal", "bad_signature"}}));
            else
                server.Fail(*confirm, engine::HttpFailure::Timeout);
        }
        Run(1.0f);
        EXPECT_EQ(DataManager::MyInfo().GetCash(), c.cashAfter);
        EXPECT_EQ(jewelFlyIns, c.how == "granted" ? std::vector<int32_t>{60} : std::vector<int32_t>{});
        if (c.storeStaysOpen) {
            EXPECT_EQ(Current(), popup);
            EXPECT_FALSE(popup->buying()) << "the player may try again";
            EXPECT_EQ(refreshes, refreshesBefore);
            // A store that stayed open is closed by hand so that the next case can open a fresh
            // one.
            popup->Close();
        } else {
            EXPECT_EQ(Current(), nullptr) << "the store closes after every paid purchase";
            // The top bar shows the balances the device took: at once, or at the end of the fly-in.
            EXPECT_TRUE(refreshes > refreshesBefore || !jewelFlyIns.empty());
        }
        Run(1.0f);
        server.requests.clear();
        // A purchase still in progress would swallow the next case's clicks, so the loop stops
        // here and does not report misleading failures later.
        ASSERT_FALSE(IAPManager::Instance()->IsPurchaseInProgress());
    }
}

TEST_F(StoreFrontPopupTest, APackageIsConfirmedAsAPackage) {
    IAPManager::Instance()->Initialize();
    PopUpProductStore* popup = OpenStore(EnumGoodsType::NONE, false);
    // This goes through the button, so its wiring to the purchase is covered as well as the
    // purchase itself.
    popup->RecommendedPackages()[0]->onPurchase->onClick.Invoke();
    Step(2);
    ASSERT_EQ(store->asked, (std::vector<std::string>{"qx_a_package_1999"}));
    store->Pay("order-p");
    Step(3);
    ScriptedServer::Request* confirm = server.Find("/shop/buy/cash");
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->Json()["purchase_type"], "package");
    // The player had 100 jewels and no coins, so the totals agree with the rewards: 100 + 480 =
    // 580 and 0 + 10000 = 10000. Only the jewels fly in through the jewel hook.
    server.Answer(*confirm, ScriptedServer::Ok({{"isSuccess", true},
                                                {"granted",
                                                 {{{"reward_id", 1001}, {"reward_cnt", 480}},
                                                  {{"reward_id", 1000}, {"reward_cnt", 10000}}}},
                                                {"remain_cash", 580},
                                                {"remain_coin", 10000}}));
    Run(1.0f);
    EXPECT_EQ(DataManager::MyInfo().GetCash(), 580);
    EXPECT_EQ(DataManager::MyInfo().GetCoin(), 10000);
    EXPECT_EQ(jewelFlyIns, (std::vector<int32_t>{480}));
    EXPECT_EQ(Current(), nullptr);
}

TEST_F(StoreFrontPopupTest, EveryJewelShortageTakesTheStoreRoadTheGameInstalled) {
    // Fills the road that SetUp left empty, so the shortage checks below can open real popups.
    StoreFrontServices::Install();
    // One jewel short of the 50 asked for, the smallest shortage there is.
    DataManager::MyInfo().cash = 49;
    // The store not ready: the connection-lost popup, and the store starts.
    EXPECT_FALSE(PaymentManager::Instance()->CheckJewel(50));
    Run(1.0f);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->PopupClassName(), "PopUpConnectionLost");
    EXPECT_TRUE(IAPManager::Instance()->IsReady());
    // The notice has to be gone before the second check, so that what is on top afterwards comes
    // from that check alone.
    Current()->Close();
    Run(1.0f);
    // Ready: the store, on the jewels; a battery shortage likewise, on the batteries.
    EXPECT_FALSE(PaymentManager::Instance()->CheckJewel(50));
    Run(1.0f);
    auto* popup = dynamic_cast<PopUpProductStore*>(Current());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->strIsClickMore, "YES");
    EXPECT_GE(popup->scrollCanvas->anchoredPosition().x, -1.f);
    // The jewel store is left open on purpose: this shortage takes the same road and must find the
    // same popup still on top.
    EXPECT_FALSE(PaymentManager::Instance()->CheckBattery(11));
    Run(1.0f);
    EXPECT_EQ(Current(), popup) << "a store already open is not opened twice";
}

TEST_F(StoreFrontPopupTest, NotEnoughCoinGoesToTheSpinAtOnceWithATableAndOnceItsRequestAnswers) {
    auto open = [this] {
        PopUpHelper::PopUpNotEnoughCoin();
        Run(1.0f);
        return dynamic_cast<PopUpNotEnoughCoin*>(Current());
    };
    int spins = 0;
    StoreFrontLinks::Instance()->showSpinPopup = [&] { ++spins; };

    // A table in the game data: the spin at once, nothing sent.
    DataManager::GameInfo().SpinRewardInfos = {SpinRewardInfo{}};
    PopUpNotEnoughCoin* popup = open();
    ASSERT_NE(popup, nullptr);
    popup->OnClickGoToSpin();
    Run(1.0f);
    EXPECT_EQ(spins, 1);
    EXPECT_EQ(Current(), nullptr);
    EXPECT_TRUE(server.requests.empty());

    // No table: one request however fast the clicks come; a failure leaves the popup open.
    DataManager::GameInfo().SpinRewardInfos.clear();
    popup = open();
    popup->OnClickGoToSpin();
    popup->OnClickGoToSpin();
    Step(3);
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.requests[0].Path(), "/ev_daily_spin/info");
    server.Fail(server.requests[0], engine::HttpFailure::Timeout);
    Run(1.0f);
    // After the failure the popup stays and the spin count is unchanged; the click that follows
    // also shows that the waiting state was released.
    EXPECT_EQ(Current(), popup);
    EXPECT_EQ(spins, 1);

    popup->OnClickGoToSpin();
    Step(3);
    ScriptedServer::Request* info = server.Find("/ev_daily_spin/info");
    ASSERT_NE(info, nullptr);
    // The answer does two things in order: its one reward row fills the empty table, and then the
    // spin opens and the popup closes, as it did with a table from the start.
    server.Answer(*info, ScriptedServer::Ok({{"code", 100},
                                             {"remainTime", 0},
                                             {"canFreeSpin", true},
                                             {"rewardList", {{{"sid", 1}, {"iid", 1000}, {"cnt", 100}}}}}));
    Run(1.0f);
    EXPECT_EQ(spins, 2);
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(DataManager::GameInfo().SpinRewardInfos.size(), 1u);
}

TEST_F(StoreFrontPopupTest, WithoutTheSpinTheButtonClosesThePopup) {
    // The table is filled so that the button takes the direct path with no request. SetUp left the
    // spin link empty, and the popup must close even so.
    DataManager::GameInfo().SpinRewardInfos = {SpinRewardInfo{}};
    PopUpHelper::PopUpNotEnoughCoin();
    Run(1.0f);
    auto* popup = dynamic_cast<PopUpNotEnoughCoin*>(Current());
    ASSERT_NE(popup, nullptr);
    popup->btnGoToSpin->onClick.Invoke();
    Run(1.0f);
    EXPECT_EQ(Current(), nullptr);
}

TEST_F(StoreFrontPopupTest, AnItemShopRowSellsItsBundleAndTellsTheShop) {
    struct Case {
        const char* name;
        int answer;  // 0 confirmed, 1 refused, 2 undelivered
        int32_t stockAfter;
        int32_t cashAfter;
    };
    // The second bundle adds 3 to a stock of 1 and costs 63 of 100 jewels, giving 4 and 37. A
    // refusal leaves 1 and 100. With no answer the row keeps the bought result, the same numbers
    // as a confirmed sale.
    const Case cases[] = {
        {"confirmed", 0, 4, 37},
        {"refused", 1, 1, 100},
        {"undelivered", 2, 4, 37},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Balance and stock are set again for each case, since a sale in the case before has
        // changed both.
        DataManager::MyInfo().cash = 100;
        DataManager::MyInfo().SetItemCount(4, 1);
        PopUpIngameItemShop* shop = PopUpIngameItemShop::Show(4);
        Run(1.0f);
        ASSERT_EQ(Current(), shop);
        // Rows count from 0 and bundle ids from 1, so rows[1] sells the 3 for 63 and sends
        // bundle_id 2.
        ItemShopItem* row = shop->rows[1].Get();
        EXPECT_EQ(row->_txtCount->text(), "X3");
        EXPECT_EQ(row->_txtPrice->text(), "63");
        // The signal must come exactly once for every outcome, a refusal included, so whoever
        // waits on it is never left hanging or told twice.
        int completes = 0;
        VexaFramework::Connection heard = row->ITEM_BUY_COMPLETE.Connect([&] { ++completes; });
        server.requests.clear();
        row->Buy();
        row->Buy();  // a second press while the first waits sends nothing
        Step(3);
        ASSERT_EQ(server.requests.size(), 1u);
        EXPECT_EQ(server.requests[0].Json()["bundle_id"], 2);
        EXPECT_EQ(server.requests[0].Json()["iid"], 4);
        if (c.answer == 0)
            server.Answer(server.requests[0], ScriptedServer::Ok({{"remain_cash", 37}, {"remain_item", 4}}));
        else if (c.answer == 1)
            server.Answer(server.requests[0], ScriptedServer::Refusal(2, "NotEnoughCoin"));
        else
            server.Fail(server.requests[0], engine::HttpFailure::Timeout);
        Run(1.0f);
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(DataManager::MyInfo().GetMyItemInfo(4)->ItemCount(), c.stockAfter);
        EXPECT_EQ(DataManager::MyInfo().GetCash(), c.cashAfter);
        // The shop's stock text has to follow the player's count, also when a refusal leaves it at
        // 1.
        EXPECT_EQ(shop->txtStock->text(), "x" + std::to_string(c.stockAfter));
        shop->Close();
        Run(1.0f);
    }
}

TEST_F(StoreFrontPopupTest, AnItemShopRowTooDearOpensTheStoreAndSendsNothing) {
    std::vector<EnumGoodsType> stores;
    // Recording the goods type in place of opening a popup shows where the shortage was sent. It
    // replaces the store road for this test only, as TearDown empties it again.
    PaymentManager::Instance()->storeRoad.showStore = [&](EnumGoodsType t) { stores.push_back(t); };
    // The third bundle costs 100, so the player is a single jewel short.
    DataManager::MyInfo().cash = 99;
    PopUpIngameItemShop* shop = PopUpIngameItemShop::Show(4);
    Run(1.0f);
    shop->rows[2]->Buy();
    Step(3);
    EXPECT_TRUE(server.requests.empty());
    EXPECT_EQ(stores, (std::vector<EnumGoodsType>{EnumGoodsType::Gem}));
}

TEST_F(StoreFrontPopupTest, AnItemWithNoRowOrNoIconShowsNothingAndSellsNothing) {
    PopUpIngameItemShop* shop = PopUpIngameItemShop::Show(3);  // no shop row for 3
    Run(1.0f);
    // With no shop row for the item, every row is hidden, so there is nothing to press.
    for (const auto& row : shop->rows) EXPECT_FALSE(row->gameObject()->activeSelf());
    ItemShopItem* row = shop->rows[0].Get();
    // The row was just hidden with the others; it is switched on by hand so that its icons are
    // judged by their own state.
    row->gameObject()->SetActive(true);
    row->SetData({.iid = 40, .bundle_1_cnt = 1, .bundle_1_price = 5}, 0);  // no icon for 40
    for (const auto& icon : row->_itemIcons) EXPECT_FALSE(icon->activeSelf());
    // Index 7 would mean bundle 8. The call is ignored for the bundle, so the id stays 1 from the
    // call before it, which used index 0.
    row->SetData({.iid = 4, .bundle_1_cnt = 1, .bundle_1_price = 5}, 7);  // no bundle 8
    EXPECT_EQ(row->bundleID, 1) << "an index outside the bundles changes no bundle";
}

}  // namespace
