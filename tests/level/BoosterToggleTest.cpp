// Start-booster toggles: lock, stock and choice, the unlimited period, the recommended booster,
// the booster shop with its grant rule, the booster tutorial and the one-life shake.
#include <algorithm>

#include "LevelFlowFixture.h"
#include "engine/core/GameObject.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "framework/services/TimeManager.h"
#include "level/items/BoosterRecommendPopUpChecker.h"
#include "level/items/BoosterRecommendShakeController.h"
#include "level/items/BoosterTutorialView.h"
#include "level/popups/PopUpBoosterRecommend.h"
#include "level/popups/PopUpBoosterShop.h"
#include "level/ui/UIBooster.h"

namespace levelplay {
namespace {

using VexaFramework::TimeManager;

// Common ground for the booster tests: a level 5 player with two rockets, no TNT and one wild, the
// rocket and TNT unlocked and the wild locked. Tests change stock, cash or options first and build
// the toggles afterwards.
class BoosterToggleTest : public LevelFlowFixture {
protected:
    void SetUp() override {
        LevelFlowFixture::SetUp();
        // Choices and the recommended id live in the store, outside the toggles, so both are
        // emptied or a toggle could start out already chosen.
        store->AllClearBooster();
        store->recommendBoosetIID = 0;
        UserInfo& me = DataManager::MyInfo();
        me.myItemList.clear();
        me.SetItemCount(6, 2);  // rockets
        me.SetItemCount(7, 0);  // TNTs
        me.SetItemCount(8, 1);  // wilds
        GameInfoContainer& info = DataManager::GameInfo();
        // The last number of each row is the unlock level: at level 5, a 3 leaves the rocket and
        // the TNT open and the 9 locks the wild.
        info.itemInfoDesc = {{6, "", "item_rocket", 3}, {7, "", "item_tnt", 3}, {8, "", "item_wild", 9}};
        // Each row starts with item id, bundle size and price, so {7, 3, 45} sells three TNTs for
        // 45.
        info.shopInfo.shopItemList = {{6, 3, 30, 0, 0, 0, 0}, {7, 3, 45, 0, 0, 0, 0}, {8, 3, 60, 0, 0, 0, 0}};
        // With both tutorial lists empty no booster tutorial can step in; BoosterTutorialTest
        // fills them again after this set-up.
        info.tutorialIngameList.clear();
        DataManager::UserInfo().tutorialIngameProgressList.clear();
        canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::CanvasScaler>();
        canvas->AddComponent<engine::Canvas>();
    }

    // The order is rocket, TNT, wild, and tests index by it. Toggles take up the unlimited period
    // and the recommended booster as they are created, so those must be set before this call.
    std::array<UIBooster*, 3> MakeToggles() { return UIBooster::CreateThree(canvas); }
    static std::string Count(const UIBooster* toggle) { return toggle->txtCount.Get()->text(); }
    static bool Shown(const engine::WeakRef<engine::GameObject>& go) { return go.Get()->activeSelf(); }
    // Polls until the current popup is a booster shop. The cast gives null for no popup or another
    // kind, so a wait that runs out returns null and callers must check it.
    PopUpBoosterShop* ShopShown() {
        PopUpBoosterShop* shop = nullptr;
        RunUntil(
            [&] {
                shop = dynamic_cast<PopUpBoosterShop*>(
                    VexaFramework::Popup::PopupManager::Instance()->currentPopup());
                return shop != nullptr;
            },
            120);
        Step(60);  // played in
        return shop;
    }

    // Parent of the toggles, and the place where the tests search for the tutorial view and the
    // shake controller.
    engine::GameObject* canvas = nullptr;
};

TEST_F(BoosterToggleTest, ATapChoosesCancelsOrDoesNothingByLockAndStock) {
    auto [rocket, tnt, wild] = MakeToggles();
    EXPECT_FALSE(rocket->isLock);
    EXPECT_TRUE(wild->isLock) << "level 5 is below the wild's unlock level 9";
    EXPECT_FALSE(Shown(wild->goCount));

    rocket->OnSelectBooster();
    EXPECT_TRUE(rocket->isOn);
    EXPECT_EQ(Count(rocket), "1") << "a chosen booster shows its stock less one";
    EXPECT_EQ(DataManager::MyInfo().GetMyItemInfo(6)->ItemCount(), 2) << "the stock itself is untouched";
    ASSERT_EQ(store->NormalBoosters().count(BOOSTER_IID::ROCKET), 1u);
    // A booster taken from stock is not marked as a tutorial one; the mark is what tells it from
    // the free choice in the tutorial test.
    EXPECT_FALSE(store->NormalBoosters().at(BOOSTER_IID::ROCKET).IsTutorial);

    rocket->OnSelectBooster();
    EXPECT_FALSE(rocket->isOn);
    EXPECT_EQ(Count(rocket), "2");
    EXPECT_FALSE(store->HasNormalBooster());

    wild->OnSelectBooster();
    EXPECT_FALSE(wild->isOn) << "locked";
    EXPECT_FALSE(store->HasNormalBooster());
    // A tap on a locked booster opens nothing, whereas a tap on an unlocked one without stock
    // opens the shop.
    EXPECT_EQ(VexaFramework::Popup::PopupManager::Instance()->currentPopup(), nullptr);
}

TEST_F(BoosterToggleTest, AnUnlimitedPeriodChoosesTheBoosterAndIgnoresTapsUntilItEnds) {
    // The period is running before the toggles exist, because they are expected to be on as soon
    // as they are made.
    TimeManager::Add("TNT", 3.5f, 1.f);
    auto toggles = MakeToggles();
    UIBooster* tnt = toggles[1];
    // There are no TNTs in stock, so it is the period alone that turns this toggle on.
    EXPECT_TRUE(tnt->isOn);
    EXPECT_TRUE(tnt->canUseTimeLimit);
    EXPECT_EQ(store->LevelStartItemsTimeLimit().count(BOOSTER_IID::TNT), 1u);
    // The remaining time is cut to whole seconds, not rounded: 3.5 shows as 3.
    EXPECT_EQ(tnt->txtTime.Get()->text(), "00:00:03");
    EXPECT_FALSE(Shown(tnt->goCount));
    tnt->OnSelectBooster();
    EXPECT_TRUE(tnt->isOn) << "taps are ignored during the period";
    // Five seconds at 60 steps each, well past the 3.5 second period.
    Step(60 * 5);
    EXPECT_FALSE(tnt->canUseTimeLimit);
    EXPECT_TRUE(Shown(tnt->goCount));
    EXPECT_FALSE(Shown(tnt->limitTimeObject));
    EXPECT_TRUE(tnt->isOn) << "it stays chosen for this start";
}

TEST_F(BoosterToggleTest, TheRecommendedBoosterIsChosenOnceOnTheNextStartPopup) {
    // Id 6 is the rocket. Creating the toggles uses the id up and sets it back to 0, so a later
    // start popup does not choose the rocket again.
    store->recommendBoosetIID = 6;
    auto toggles = MakeToggles();
    EXPECT_TRUE(toggles[0]->isOn);
    EXPECT_EQ(Count(toggles[0]), "1");
    EXPECT_EQ(store->recommendBoosetIID, 0);
}

TEST_F(BoosterToggleTest, NoStockOpensTheShopAndABuyWithExactlyThePriceStocksTheBundle) {
    // Exactly the price of the TNT bundle, the lowest balance that may buy; the test with 44
    // covers the other side of the limit.
    DataManager::MyInfo().SetCash(45);
    auto toggles = MakeToggles();
    UIBooster* tnt = toggles[1];
    tnt->OnSelectBooster();
    PopUpBoosterShop* shop = ShopShown();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->currentIID, 7);
    EXPECT_EQ(shop->price, 45);
    EXPECT_EQ(shop->buyItemCount, 3);
    shop->Buy();
    ScriptedServer::Request* buy = WaitFor("/item/buy");
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->Json()["iid"], 7);
    // The answer carries balances, not differences: 45 - 45 leaves 0 cash, and 0 + 3 makes 3 TNTs.
    server.Answer(*buy, ScriptedServer::Ok({{"remain_cash", 0}, {"remain_item", 3}}));
    Step(90);
    EXPECT_EQ(DataManager::MyInfo().GetCash(), 0);
    EXPECT_EQ(DataManager::MyInfo().GetMyItemInfo(7)->ItemCount(), 3);
    EXPECT_EQ(VexaFramework::Popup::PopupManager::Instance()->currentPopup(), nullptr);
    EXPECT_EQ(Count(tnt), "3") << "the toggle refreshed when the shop closed";
    // Buying only fills the stock; choosing the booster would take another tap.
    EXPECT_FALSE(tnt->isOn);
}

TEST_F(BoosterToggleTest, AShopBuyGrantsOnlyWhenConfirmedOrUndelivered) {
    struct Case {
        const char* what;
        int answer;  // 0 refused with the server's balance, 1 undelivered
        int32_t cash, stock;
    };
    // Each round starts with 100 cash and no TNTs. The refusal reports 50, which is neither the
    // old 100 nor 100 - 45, so a 50 can only come from the server. Undelivered, the device does
    // the sum itself: 100 - 45 = 55 cash and 0 + 3 = 3 TNTs.
    const Case cases[] = {
        {"a delivered refusal grants nothing and takes the server's balance", 0, 50, 0},
        {"an undelivered purchase is taken on the device and granted", 1, 55, 3},
    };
    for (const Case& c : cases) {
        // Cash and stock are set again in every round, since the round before leaves its own
        // result behind.
        DataManager::MyInfo().SetCash(100);
        DataManager::MyInfo().SetItemCount(7, 0);
        PopUpBoosterShop* shop = PopUpBoosterShop::Open(7);
        ASSERT_NE(shop, nullptr);
        Step(60);
        shop->Buy();
        ScriptedServer::Request* buy = WaitFor("/item/buy");
        ASSERT_NE(buy, nullptr) << c.what;
        // A refusal is still a delivered reply, with a false result and the balances in its data.
        // Fail stands for a request that gets no reply at all.
        if (c.answer == 0)
            server.Answer(*buy, nlohmann::json{{"result", false},
                                               {"error", 2},
                                               {"data", {{"remain_cash", 50}, {"remain_item", 0}}}}
                                    .dump());
        else
            server.Fail(*buy);
        Step(90);
        EXPECT_EQ(DataManager::MyInfo().GetCash(), c.cash) << c.what;
        EXPECT_EQ(DataManager::MyInfo().GetMyItemInfo(7)->ItemCount(), c.stock) << c.what;
        EXPECT_EQ(VexaFramework::Popup::PopupManager::Instance()->currentPopup(), nullptr) << c.what;
    }
}

TEST_F(BoosterToggleTest, TooFewJewelsSendNothingAndTheShopStays) {
    // One short of the TNT's price of 45.
    DataManager::MyInfo().SetCash(44);
    PopUpBoosterShop* shop = PopUpBoosterShop::Open(7);
    ASSERT_NE(shop, nullptr);
    Step(60);
    shop->Buy();
    Step(30);
    // Find looks only at requests already made and does not wait, so the steps above give a
    // wrongly sent purchase time to appear.
    EXPECT_EQ(server.Find("/item/buy"), nullptr);
    EXPECT_EQ(DataManager::MyInfo().GetCash(), 44);
}

// Adds two waiting tutorials to the common set-up: the rocket's at level 8 and the TNT's at level
// 12.
class BoosterTutorialTest : public BoosterToggleTest {
protected:
    void SetUp() override {
        BoosterToggleTest::SetUp();
        DataManager::GameInfo().tutorialIngameList = {Row(16, 8, "tutorial_rocket"),
                                                      Row(17, 12, "tutorial_tnt")};
        DataManager::UserInfo().tutorialIngameProgressList = {Enum_Ingame_TutorialCode::Rocket,
                                                              Enum_Ingame_TutorialCode::TNT};
    }
    static TutorialIngameData Row(int32_t tid, int32_t gid, const std::string& key) {
        TutorialIngameData row;
        row.tid = tid;
        row.gid = gid;
        row.text_key = key;
        return row;
    }
    // Sets the two values the choice depends on: the player's level, and the level of the last
    // booster tutorial, which is kept in the preferences.
    static void AtLevel(int32_t level, int32_t lastShown) {
        DataManager::UserInfo().myInfo.current_game_level = level;
        engine::Preferences::Shared().SetInt(BoosterTutorialView::LastBoosterTutorialShowLevelKey, lastShown);
    }
    // The progress list holds the tutorials still to come, so a code leaves it once its tutorial
    // has been shown.
    static bool Pending(Enum_Ingame_TutorialCode code) {
        const auto& list = DataManager::UserInfo().tutorialIngameProgressList;
        return std::find(list.begin(), list.end(), code) != list.end();
    }
};

TEST_F(BoosterTutorialTest, WhichTutorialShowsByLevelAndTheLastShownOne) {
    struct Case {
        const char* what;
        int32_t level, lastShown;
        int expected;  // index of the toggle, -1 none
    };
    // At its own gid a tutorial shows whatever the gap. An overdue one needs four levels since the
    // last: 13 - 9 = 4 shows, 13 - 10 = 3 does not. At 13 both are overdue and the rocket goes
    // first; at 12 the TNT is exactly at its gid and passes the overdue rocket.
    const Case cases[] = {
        {"at its gid, even one level after another tutorial", 8, 7, 0},
        {"overdue, 4 levels after the last", 13, 9, 0},
        {"overdue but within 4 levels of the last", 13, 10, -1},
        {"before its gid", 7, 0, -1},
        {"the TNT's gid while the rocket waits", 12, 11, 1},
    };
    for (const Case& c : cases) {
        AtLevel(c.level, c.lastShown);
        auto toggles = MakeToggles();
        BoosterTutorialView* view = canvas->GetComponentInChildren<BoosterTutorialView>(true);
        ASSERT_NE(view, nullptr);
        // No frame has run since the view was made, so the list it chooses from is filled by hand
        // before ChooseTutorial is called.
        view->uiBoosters = {view->Rocket, view->Tnt, view->Wild};
        UIBooster* chosen = view->ChooseTutorial(c.level);
        EXPECT_EQ(chosen, c.expected < 0 ? nullptr : toggles[static_cast<size_t>(c.expected)]) << c.what;
        // Destroy takes effect with the step that follows, so this round's toggles are gone from
        // the canvas before the next round builds its own.
        engine::Destroy(toggles[0]->gameObject()->transform().parent()->gameObject());
        Step();
    }
}

TEST_F(BoosterTutorialTest, ShowingRecordsTheTutorialAndATapChoosesTheBoosterFree) {
    AtLevel(12, 11);  // the overdue rocket waits; the TNT is at its gid
    // Without stock, the choice further down can only come from the tutorial.
    DataManager::MyInfo().SetItemCount(7, 0);
    auto toggles = MakeToggles();
    Step(2);  // the view starts
    UIBooster* tnt = toggles[1];
    EXPECT_EQ(tnt->tutorialView.Get(), canvas->GetComponentInChildren<BoosterTutorialView>(true));
    EXPECT_TRUE(Shown(engine::WeakRef<engine::GameObject>(tnt->iconFree.Get()->gameObject())));
    // The tutorial leaves the list as soon as it shows. The server is told too, but its request is
    // never answered here, so the record does not depend on a reply.
    EXPECT_FALSE(Pending(Enum_Ingame_TutorialCode::TNT)) << "recorded when it shows";
    EXPECT_TRUE(Pending(Enum_Ingame_TutorialCode::Rocket));
    EXPECT_EQ(engine::Preferences::Shared().GetInt(BoosterTutorialView::LastBoosterTutorialShowLevelKey), 12);
    ScriptedServer::Request* finish = WaitFor("/logs/set_tutorial_ingame");
    ASSERT_NE(finish, nullptr);

    tnt->OnSelectBooster();
    EXPECT_TRUE(tnt->isOn) << "chosen without stock";
    ASSERT_EQ(store->NormalBoosters().count(BOOSTER_IID::TNT), 1u);
    // The mark sets this free choice apart from one that draws on the stock.
    EXPECT_TRUE(store->NormalBoosters().at(BOOSTER_IID::TNT).IsTutorial);
    EXPECT_FALSE(tnt->tutorialView.Get()->gameObject()->activeSelf()) << "the view hides";
}

TEST_F(BoosterToggleTest, OneLifeLeftAndNothingChosenShakesTheLargestStock) {
    // Equal to the player's level, the lowest level at which the shake is allowed; raising the
    // option to 6 further down switches it off.
    GameOptionInfo::recommend_ingameitem_level() = 5;
    DataManager::UserInfo().lifeData.life_count = 1;
    auto toggles = MakeToggles();
    auto* shake = canvas->GetComponentInChildren<BoosterRecommendShakeController>();
    ASSERT_NE(shake, nullptr);
    // Tick is called directly and returns the toggle to shake, or null when there is none.
    EXPECT_EQ(shake->Tick(), toggles[0]) << "2 rockets, 1 wild (the shake does not look at locks)";
    DataManager::MyInfo().SetItemCount(8, 2);
    EXPECT_EQ(shake->Tick(), toggles[2]) << "a tie goes to the wild";
    toggles[0]->OnSelectBooster();
    EXPECT_EQ(shake->Tick(), nullptr) << "a booster is chosen";
    // The second tap takes the choice back, so the next null can only be due to the life count.
    toggles[0]->OnSelectBooster();
    DataManager::UserInfo().lifeData.life_count = 2;
    EXPECT_EQ(shake->Tick(), nullptr) << "more than one life";
    DataManager::UserInfo().lifeData.life_count = 1;
    GameOptionInfo::recommend_ingameitem_level() = 6;
    EXPECT_EQ(shake->Tick(), nullptr) << "below the option's level";
    // The option is reached through a static accessor and outlives the test, so it is put back to
    // 0.
    GameOptionInfo::recommend_ingameitem_level() = 0;
}

TEST_F(BoosterToggleTest, TheRecommendationIsOfferedEveryThirdFailureInARowOrAHardLevelOnTheLastLife) {
    GameOptionInfo::recommend_booster_level() = 10;
    struct Case {
        const char* what;
        int32_t gid, failsInARow, lives, lastLevel;
        bool hard, expected;
    };
    // Failures count in threes: 3 and 6 offer, 4 does not. A hard level on the last life offers at
    // any count, but not again on the level of the last offer. That limit does not hold for the
    // threes: the sixth failure on level 12 offers although 12 was the last.
    const Case cases[] = {
        {"third failure in a row", 10, 3, 3, 0, false, true},
        {"fourth", 10, 4, 3, 0, false, false},
        {"sixth", 12, 6, 3, 12, false, true},
        {"below the option's level", 9, 3, 3, 0, false, false},
        {"hard level, one life", 11, 1, 1, 0, true, true},
        {"hard level, one life, offered here before", 11, 2, 1, 11, true, false},
        {"hard level, two lives", 11, 1, 2, 0, true, false},
    };
    for (const Case& c : cases) {
        // The statistics are shared by all rounds, so every value the check reads is set afresh
        // for each case.
        UserStatisticInfo& statistics = DataManager::StatisticInfo();
        statistics.level_fail_continue_count = c.failsInARow;
        statistics.boosterRecommendLastLevel = c.lastLevel;
        DataManager::UserInfo().lifeData.life_count = c.lives;
        LevelData level;
        level.gid = c.gid;
        level.isHardLevel = c.hard;
        EXPECT_EQ(BoosterRecommendPopUpChecker().Check(level), c.expected) << c.what;
        // Check also records: an offer stores the level's gid, as 0 becomes 10 in the first case,
        // and a refusal leaves the old value alone.
        EXPECT_EQ(statistics.boosterRecommendLastLevel, c.expected ? c.gid : c.lastLevel) << c.what;
    }
    GameOptionInfo::recommend_booster_level() = 0;
}

TEST_F(BoosterToggleTest, TheRecommendationOffersTheLargestUnlockedStock) {
    UserInfo& me = DataManager::MyInfo();
    me.SetItemCount(6, 2);
    me.SetItemCount(7, 2);
    me.SetItemCount(8, 5);  // locked at level 5
    // The five wilds drop out because they are locked, which leaves two rockets against two TNTs.
    // The shake controller, by contrast, ignores locks.
    EXPECT_EQ(PopUpBoosterRecommend::GetBoosterByCount(), BOOSTER_IID::TNT)
        << "a tie goes to the TNT over the rocket";
}

TEST_F(BoosterToggleTest, UseInTheRecommendationChoosesTheBoosterOnTheNextStart) {
    PopUpBoosterRecommend* popup = PopUpBoosterRecommend::Open();
    ASSERT_NE(popup, nullptr);
    Step(40);
    ASSERT_EQ(popup->targetBoosterInfo, BOOSTER_IID::ROCKET) << "the only unlocked stock";
    // The popup shows one button or the other: use when the offered booster is in stock, buy when
    // it is not.
    EXPECT_TRUE(popup->btnUse.Get()->gameObject()->activeSelf());
    EXPECT_FALSE(popup->btnBuy.Get()->gameObject()->activeSelf());
    popup->OnUse();
    Step(60);
    // Use only notes the id in the store. No toggle exists yet; the ones made next read the id and
    // choose the rocket.
    EXPECT_EQ(store->recommendBoosetIID, 6);
    auto toggles = MakeToggles();
    EXPECT_TRUE(toggles[0]->isOn);
    EXPECT_EQ(Count(toggles[0]), "1") << "its stock shown less one";
}

TEST_F(BoosterToggleTest, ARecommendationBoughtIsCarriedOverOnlyWhenGranted) {
    // With the TNT at 0 from the set-up, nothing is left in stock, so the popup has to offer a
    // purchase.
    DataManager::MyInfo().SetItemCount(6, 0);
    DataManager::MyInfo().SetItemCount(8, 0);
    DataManager::MyInfo().SetCash(100);
    // The refused round goes first because it leaves the stock at 0. After a granted one there
    // would be three in stock and the buy button would no longer show.
    for (bool refused : {true, false}) {
        store->recommendBoosetIID = 0;
        PopUpBoosterRecommend* popup = PopUpBoosterRecommend::Open();
        ASSERT_NE(popup, nullptr);
        Step(40);
        ASSERT_TRUE(popup->btnBuy.Get()->gameObject()->activeSelf()) << "nothing in stock";
        // The id is read from the popup, so the test holds whichever booster is offered when all
        // stocks are empty.
        const int32_t id = static_cast<int32_t>(*popup->targetBoosterInfo);
        const int32_t stock = DataManager::MyInfo().GetMyItemInfo(id)->ItemCount();
        popup->OnClickBuy();
        ScriptedServer::Request* buy = WaitFor("/item/buy");
        ASSERT_NE(buy, nullptr);
        if (refused)
            server.Answer(*buy, ScriptedServer::Refusal(2, "NotEnoughCoin"));
        else
            server.Answer(*buy, ScriptedServer::Ok({{"remain_cash", 10}, {"remain_item", 3}}));
        Step(60);
        // Only a granted purchase carries over: the refusal leaves the id at 0, while the
        // confirmed one stores it and takes the stock from 0 to 3.
        EXPECT_EQ(store->recommendBoosetIID, refused ? 0 : id) << (refused ? "refused" : "confirmed");
        EXPECT_EQ(DataManager::MyInfo().GetMyItemInfo(id)->ItemCount(), refused ? stock : stock + 3);
        EXPECT_EQ(VexaFramework::Popup::PopupManager::Instance()->currentPopup(), nullptr);
    }
}

}  // namespace
}  // namespace levelplay
