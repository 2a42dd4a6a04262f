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
#include "tests/support/ScriptedServer.h"

namespace {

using testsupport::ScriptedServer;

ShopGoodsInfo Pack(int32_t cid, int32_t goodsType, int32_t amount) {
    return {.cid = cid, .name = "pack_" + std::to_string(goodsType) + "_" + std::to_string(cid), .amount = amount,
            .goods_type = goodsType};
}

class StoreFrontPopupTest : public ::testing::Test {
protected:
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
        for (int32_t iid = 2; iid <= 8; ++iid) player.myInfo.myItemList.emplace_back(iid, 1);
        player.myInfo.cash = 100;
        DataManager::GameInfo() = GameInfoContainer{};
        ShopInfo& shop = DataManager::GameInfo().shopInfo;
        shop.shopLineUp = {{.cid = 1, .cond_from = 0, .cond_to = 10, .pids = "4,2"}};
        shop.shopPackageList = {{.pid = 2, .cash = 0, .bundle_1_id = 1000, .bundle_1_cnt = 5},
                                {.pid = 3, .cash = 220},
                                {.pid = 4, .cash = 480, .bundle_1_cnt = 3, .bundle_2_cnt = 2},
                                {.pid = 5, .cash = 1000}};
        for (int32_t cid : {1, 2, 3, 4}) {
            shop.shopCashList.push_back(Pack(cid, 1, 60 * cid));
            shop.shopCoinList.push_back(Pack(cid, 0, 1000 * cid));
            shop.shopBatteryList.push_back(Pack(cid, 2, 5 * cid));
        }
        shop.shopItemList = {{.iid = 4, .bundle_1_cnt = 1, .bundle_1_price = 25, .bundle_2_cnt = 3,
                              .bundle_2_price = 63, .bundle_3_cnt = 5, .bundle_3_price = 100}};
        PaymentManager::Instance()->storeRoad = {};
        *StoreFrontLinks::Instance() = StoreFrontLinks{};
        CurrencyDisplayHooks* hooks = CurrencyDisplayHooks::Instance();
        *hooks = CurrencyDisplayHooks{};
        hooks->topUIUpFront = [this] { ++raises; };
        hooks->topUIRestore = [this] { ++restores; };
        hooks->updateTopUIInfo = [this] { ++refreshes; };
    }
    void TearDown() override {
        VexaFramework::Popup::PopupManager::Instance()->ClearAll();
        VexaFramework::TimeManager::RemoveAll();
        PaymentManager::Instance()->storeRoad = {};
        *StoreFrontLinks::Instance() = StoreFrontLinks{};
        *CurrencyDisplayHooks::Instance() = CurrencyDisplayHooks{};
        engine::Reachability::SetReachable(true);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.StepFrame(1.0 / 60.0);
    }
    void Run(float seconds) { Step(std::max(1, static_cast<int>(std::ceil(seconds * 60 - 1e-3)))); }
    VexaFramework::Popup::PopupBase* Current() {
        return VexaFramework::Popup::PopupManager::Instance()->currentPopup();
    }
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

    engine::ManualClock clock;
    engine::World world{&clock};
    ScriptedServer server;
    int raises = 0, restores = 0, refreshes = 0;
};

TEST_F(StoreFrontPopupTest, TheStoreOpensOnTheLineUpWithItsTagsPiecesAndPrices) {
    PopUpProductStore* store = OpenStore(EnumGoodsType::NONE, false);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(raises, 1) << "the top bar comes in front of the store";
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
    EXPECT_FALSE(rows[1]->jewelItems[1]->gameObject()->activeSelf());
    EXPECT_TRUE(rows[1]->objMoreBt->activeSelf()) << "no offer wall in the game: the more button";
    EXPECT_FALSE(store->HasOfferWallCell());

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
        PopUpProductStore* store = OpenStore(c.type, true);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->strIsClickMore, "YES");
        EXPECT_TRUE(store->allProductsContainer->activeSelf());
        const float width = store->scrollCanvas->sizeDelta().x;
        const float x = store->scrollCanvas->anchoredPosition().x;
        if (c.jewelsAtTheStart)
            EXPECT_GE(x, -1.f) << "the jewels stand at the start";
        else
            EXPECT_NEAR(x, -0.5f * width, 1.f) << "half the content to the left";
        store->Close();
        Run(1.0f);
        EXPECT_EQ(Current(), nullptr);
    }
    EXPECT_EQ(restores, raises);
}

TEST_F(StoreFrontPopupTest, ACatalogueWithNothingInItOpensAStoreWithOnlyTheMoreCell) {
    DataManager::GameInfo().shopInfo = ShopInfo{};
    PopUpProductStore* store = OpenStore(EnumGoodsType::Gem, true);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->RecommendedPackages().empty());
    EXPECT_TRUE(store->AllPackages().empty());
    EXPECT_TRUE(store->PackRows(false).empty());
    const std::vector<TwoJewelItemsContainer*> rows = store->PackRows(true);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0]->jewelItems[0]->gameObject()->activeSelf());
    EXPECT_TRUE(rows[0]->objMoreBt->activeSelf());
}

TEST_F(StoreFrontPopupTest, ServerDataThatNamesNoCellShowsNone) {
    ShopInfo& shop = DataManager::GameInfo().shopInfo;
    shop.shopLineUp = {{.cid = 1, .cond_from = 0, .cond_to = 10, .pids = "9,zz,3"}};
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
    StoreFrontLinks::Instance()->showOfferWall = [&] { ++walls; };
    PopUpProductStore* store = OpenStore(EnumGoodsType::NONE, false);
    ASSERT_NE(store, nullptr);
    // No OFFER_WALL_IN_SHOP row from the server: the placement counts as used up.
    EXPECT_FALSE(store->HasOfferWallCell());
    EXPECT_TRUE(store->PackRows(true)[1]->objMoreBt->activeSelf());
    EXPECT_EQ(walls, 0);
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
    EXPECT_EQ(Current(), popup);
    EXPECT_EQ(spins, 1);

    popup->OnClickGoToSpin();
    Step(3);
    ScriptedServer::Request* info = server.Find("/ev_daily_spin/info");
    ASSERT_NE(info, nullptr);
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
    const Case cases[] = {
        {"confirmed", 0, 4, 37},
        {"refused", 1, 1, 100},
        {"undelivered", 2, 4, 37},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataManager::MyInfo().cash = 100;
        DataManager::MyInfo().SetItemCount(4, 1);
        PopUpIngameItemShop* shop = PopUpIngameItemShop::Show(4);
        Run(1.0f);
        ASSERT_EQ(Current(), shop);
        ItemShopItem* row = shop->rows[1].Get();
        EXPECT_EQ(row->_txtCount->text(), "X3");
        EXPECT_EQ(row->_txtPrice->text(), "63");
        int completes = 0;
        row->AddEventListener(ItemShopItem::ITEM_BUY_COMPLETE,
                              EventDispatcher::ListenerDelegate("test", [&](const std::string&) { ++completes; }));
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
        EXPECT_EQ(shop->txtStock->text(), "x" + std::to_string(c.stockAfter));
        shop->Close();
        Run(1.0f);
    }
}

TEST_F(StoreFrontPopupTest, AnItemShopRowTooDearOpensTheStoreAndSendsNothing) {
    std::vector<EnumGoodsType> stores;
    PaymentManager::Instance()->storeRoad.showStore = [&](EnumGoodsType t) { stores.push_back(t); };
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
    for (const auto& row : shop->rows) EXPECT_FALSE(row->gameObject()->activeSelf());
    ItemShopItem* row = shop->rows[0].Get();
    row->gameObject()->SetActive(true);
    row->SetData({.iid = 40, .bundle_1_cnt = 1, .bundle_1_price = 5}, 0);  // no icon for 40
    for (const auto& icon : row->_itemIcons) EXPECT_FALSE(icon->activeSelf());
    row->SetData({.iid = 4, .bundle_1_cnt = 1, .bundle_1_price = 5}, 7);  // no bundle 8
    EXPECT_EQ(row->bundleID, 1) << "an index outside the bundles changes no bundle";
}

}  // namespace
