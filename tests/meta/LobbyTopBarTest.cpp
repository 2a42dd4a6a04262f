// The lobby's top bar and its life timer: the three display states, one refresh routine however
// often the timer is started, the add-life button's choice of popup, the raise and restore for
// popups, the store button's road, and the jewel fly-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/defines/DefineValues.h"
#include "economy/BonusLifePopup.h"
#include "economy/BuyLifePopup.h"
#include "framework/effects/UIJewelCollectEffect.h"
#include "meta/lobby/UILifeTimer.h"
#include "tests/meta/LobbyScreensWorld.h"

namespace lobbyui_test {
namespace {

using TopBarTest = LobbyScreensWorld;

// A null object counts as not shown, so a missing reference passes where a test expects false and
// fails only where it expects true.
bool Shown(engine::GameObject* go) {
    return go && go->activeSelf();
}

// Each case writes the life fields straight into the service and calls the refresh itself, so no
// clock has to run. The texts follow from the seconds: 1799 is 29 minutes and 59 seconds, 90000 is
// 25 hours and shows as "1 Day", and 125 gives "02:05". Unlimited time wins over the count, even
// with no lives or a full set.
TEST_F(TopBarTest, TheLifeTimerShowsCountdownFullOrUnlimitedLife) {
    struct Case {
        const char* name;
        int32_t lives;
        int32_t refill;
        int64_t unlimited;
        const char* time;
        bool countShown, addShown, unlimitedShown;
    } cases[] = {
        {"no lives, a refill under way", 0, 1799, 0, "29:59", true, true, false},
        {"some lives", 3, 600, 0, "10:00", true, false, false},
        {"at the cap", 5, 0, 0, "FULL", true, false, false},
        {"unlimited life, whatever the count", 0, 1799, 90000, "1 Day", false, false, true},
        {"unlimited life under an hour", 5, 0, 125, "02:05", false, false, true},
    };
    UITopUIGroupInfo* bar = BuildTopBar();
    UILifeTimer* timer = bar->lifeTimer.Get();
    ASSERT_NE(timer, nullptr);
    LifeSystem* lives = LifeSystem::Instance();
    // One bar serves all the cases, so a refresh must also take back what the case before it
    // showed. The add button that comes up with no lives has to be gone again at three.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lives->lifeData->life_count = c.lives;
        lives->lifeRefillTimeRemain = c.refill;
        lives->unlimitedLifeTimeLeft = c.unlimited;
        timer->Refresh();
        EXPECT_EQ(timer->textTime->text(), c.time);
        EXPECT_EQ(timer->textLifeCount->gameObject()->activeSelf(), c.countShown);
        // The count's text is compared only while it is visible; what it holds under unlimited
        // life is left open.
        if (c.countShown) {
            EXPECT_EQ(timer->textLifeCount->text(), std::to_string(c.lives));
        }
        EXPECT_EQ(Shown(timer->addLifeButtonObject.Get()), c.addShown);
        EXPECT_EQ(Shown(timer->unlimitedIcon.Get()), c.unlimitedShown);
    }
}

// Three starts, two through the bar and one on the timer, may add one routine in total. A second
// routine would go unseen in the texts, so the world's routine count is compared instead.
TEST_F(TopBarTest, StartingTheTimerTwiceKeepsOneRoutineThatRefreshesOnItsOwn) {
    UITopUIGroupInfo* bar = BuildTopBar();
    Step(1);
    const size_t before = world.runningRoutineCount();
    bar->InitTopUI();
    bar->InitTopUI();
    bar->lifeTimer->InitLifeTimer();
    EXPECT_EQ(world.runningRoutineCount(), before + 1);
    LifeSystem::Instance()->lifeData->life_count = 0;
    LifeSystem::Instance()->lifeRefillTimeRemain = 61;
    // Nothing calls the refresh here. The six frames of this run must be enough for the routine to
    // pick up the new values by itself, 61 seconds becoming "01:01".
    Run(0.1f);
    EXPECT_EQ(bar->lifeTimer->textTime->text(), "01:01");
    EXPECT_TRUE(Shown(bar->lifeTimer->addLifeButtonObject.Get()));
}

// The choice hangs on two things, the life count and the saved bonus key. The fixture wipes the
// preferences, so the bonus starts as not yet taken.
TEST_F(TopBarTest, TheAddLifeButtonOffersTheBonusUntilItWasTakenAndNothingWithLivesLeft) {
    UITopUIGroupInfo* bar = BuildTopBar();
    UILifeTimer* timer = bar->lifeTimer.Get();
    timer->OnAddLifeButton();
    Run(1.0f);
    EXPECT_EQ(CurrentName(), "") << "with 3 lives the button does nothing";

    LifeSystem::Instance()->lifeData->life_count = 0;
    timer->OnAddLifeButton();
    Run(1.0f);
    ASSERT_EQ(CurrentName(), BonusLifePopup::NAME);
    // The cast is unchecked and relies on the name assertion just before it, which ends the test
    // if another popup is up.
    static_cast<BonusLifePopup*>(Current())->OnClaimButton();
    Run(1.0f);
    EXPECT_EQ(LifeSystem::Instance()->CurrentLifeCount(), DefineValues::MAX_LIFE());
    EXPECT_EQ(engine::Preferences::Shared().GetInt(DefineValues::BonusLifeKey), 1);

    // The claim filled the lives, and with lives left the button does nothing. Back at zero, the
    // saved key is what turns the choice from the bonus to buying.
    LifeSystem::Instance()->lifeData->life_count = 0;
    timer->OnAddLifeButton();
    Run(1.0f);
    EXPECT_EQ(CurrentName(), BuyLifePopup::NAME) << "once the bonus was taken, lives are bought";
}

TEST_F(TopBarTest, RaisesDoNotNestAndOneRestoreBringsBackTheOptionAreaAndTheButtons) {
    UITopUIGroupInfo* bar = BuildTopBar();
    Step(1);
    const int order = bar->topUICanvas->sortingOrder;
    engine::GameObject* options = bar->goOptionButton.front().Get();
    options->SetActive(false);  // hidden before the raise: shown again by the restore
    bar->TopUISortingOrder_UpFront();
    // The second raise must change nothing: the order stays 100 above the start, not 200, and a
    // single restore gets back to it.
    bar->TopUISortingOrder_UpFront();
    EXPECT_EQ(bar->topUICanvas->sortingOrder, order + 100);
    EXPECT_FALSE(bar->storeButton->enabled()) << "the store button is off while the bar is raised";
    bar->TopUISortingOrder_Restore();
    EXPECT_EQ(bar->topUICanvas->sortingOrder, order);
    EXPECT_TRUE(options->activeSelf());
    EXPECT_TRUE(bar->storeButton->enabled());
}

// The static calls are given no bar, so they must reach the built one by themselves. Each slide
// gets 36 frames to finish, ending at a height of 0 when in and at MoveSize when out.
TEST_F(TopBarTest, TheStaticRaiseOutsideTheLobbySlidesTheBarInAndTheRestoreSlidesItOut) {
    UITopUIGroupInfo* bar = BuildTopBar();
    bar->PlaceOut();
    UITopUIGroupInfo::TopUI_UpFront();
    Run(0.6f);
    EXPECT_NEAR(bar->topObjects->anchoredPosition().y, 0, 0.01f);
    EXPECT_TRUE(bar->raised());
    UITopUIGroupInfo::TopUI_Restore();
    Run(0.6f);
    EXPECT_NEAR(bar->topObjects->anchoredPosition().y, UITopUIGroupInfo::MoveSize, 0.01f);
    EXPECT_FALSE(bar->raised());
}

TEST_F(TopBarTest, TheStoreButtonTakesTheRoadInOrder) {
    std::vector<std::string> road;
    bool offline = true, ready = true;
    // The road belongs to a shared manager while its hooks capture this test's locals by
    // reference. The fixture's teardown empties it, so that no later test calls into locals that
    // are gone.
    PaymentManager::StoreRoad& r = PaymentManager::Instance()->storeRoad;
    r.isOffline = [&] { return offline; };
    r.showConnectionLost = [&] { road.push_back("connection lost"); };
    r.isPurchaseReady = [&] { return ready; };
    r.initPurchase = [&] { road.push_back("store init"); };
    r.canShowSale = [] { return true; };
    r.showSale = [&] { road.push_back("sale"); };
    r.canOfferStarterPack = [] { return true; };
    // This hook drops the callback it is given, so the "store" entry expected at the end comes
    // without the starter pack ever calling back.
    r.showStarterPack = [&](std::function<void()>) { road.push_back("starter pack"); };
    r.showStore = [&](EnumGoodsType type) {
        road.push_back(type == EnumGoodsType::NONE ? "store" : "store at a goods area");
    };
    UITopUIGroupInfo* bar = BuildTopBar();

    bar->OnOpenJewelShop();
    EXPECT_EQ(road, (std::vector<std::string>{"connection lost"}));
    road.clear();
    offline = false;
    ready = false;
    bar->OnOpenJewelShop();
    // Being online with the store not ready still shows the connection popup, and then asks for
    // the store's init. Offline, the popup alone is shown.
    EXPECT_EQ(road, (std::vector<std::string>{"connection lost", "store init"}));
    road.clear();
    ready = true;
    bar->OnOpenJewelShop();
    EXPECT_EQ(road, (std::vector<std::string>{"sale", "starter pack", "store"}));
}

TEST_F(TopBarTest, AJewelGainFliesAtMostTenIconsAndCountsUpToTheRecord) {
    struct Case {
        int32_t gain;
        size_t icons;
    } cases[] = {{3, 3}, {25, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gain);
        UITopUIGroupInfo* bar = BuildTopBar();
        Step(1);
        const int32_t before = DataManager::MyInfo().GetCash();
        // The record grows before the effect starts and the bar is not told, so its text must keep
        // the old amount until the icons land. The first case goes from 60 to 63, the second from
        // 63 to 88.
        DataManager::MyInfo().cash += c.gain;
        bar->PlayJewelObtainEffect(c.gain);
        // In frames of 1/60 s: a second's wait, a spawn every 0.02 s (two frames), a launch every
        // 0.05 s (three or four), 0.8 s, then a count of 0.5 s.
        const int n = static_cast<int>(c.icons);
        // 58 frames are about 0.97 seconds, just short of the wait.
        Step(58);
        EXPECT_EQ(Live<UIJewelCollectEffect>(), 0u) << "the icons wait a second";
        EXPECT_EQ(bar->cashCount->text(), std::to_string(before)) << "nothing counts before the icons land";
        // This window must hold every spawn and end before the first icon is recycled: 10 frames
        // for 3 icons, 24 for 10.
        Step(2 + 2 * n + 2);
        EXPECT_EQ(Live<UIJewelCollectEffect>(), c.icons);
        // Four frames per icon cover the launches, 48 the 0.8 seconds, 30 the count, and 10 are
        // spare. The text must then show the whole gain, 25 and not the 10 icons that flew.
        Step(4 * n + 48 + 30 + 10);
        EXPECT_EQ(bar->cashCount->text(), std::to_string(before + c.gain));
        Run(3.5f);
        EXPECT_EQ(Live<UIJewelCollectEffect>(), 0u) << "the icons go back to their pool";
        // The next case builds its own bar on the same canvas, so this one is destroyed first and
        // given a frame to go.
        world.Destroy(bar->gameObject());
        Step(1);
    }
}

TEST_F(TopBarTest, NoGainPlaysNothingAndLeavesTheTexts) {
    UITopUIGroupInfo* bar = BuildTopBar();
    Step(1);
    // A word instead of a number exposes any write to the text, even one that would put back the
    // same amount.
    bar->cashCount->set_text("untouched");
    bar->PlayJewelObtainEffect(0);
    bar->PlayBatteryObtainEffectInternal(-4);
    Run(3.0f);
    EXPECT_EQ(Live<UIJewelCollectEffect>(), 0u);
    EXPECT_EQ(bar->cashCount->text(), "untouched");
}

}  // namespace
}  // namespace lobbyui_test
