// The buy-life and bonus-life popups: a refill for 50 jewels only when the server does not refuse
// it, the countdown text, the ad offer's placement limit, and the free bonus that is taken once.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/DataManager.h"
#include "data/bundles/LocalizationText.h"
#include "data/defines/DefineValues.h"
#include "economy/BonusLifePopup.h"
#include "economy/BuyLifePopup.h"
#include "economy/CurrencyDisplayHooks.h"
#include "economy/LifeSystem.h"
#include "economy/PaymentManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/io/Audio.h"
#include "engine/io/Preferences.h"
#include "framework/popups/BackButtonHandler.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/services/TimeManager.h"
#include "tests/support/ScriptedServer.h"

namespace {

// Much of what these tests touch is process-wide and outlives a single test, so the fixture puts
// it back by hand before each one. Purchases go through a scripted server that leaves a request
// open until the test answers or fails it, so a test can look at the popup while the purchase is
// still pending.
class LifePopupTest : public ::testing::Test {
protected:
    // The order matters: the world is made current before the shared managers are used, and the
    // player's life data is written before LifeSystem::Init receives it.
    void SetUp() override {
        engine::Audio::Reset();
        engine::Input::Reset();
        world.MakeCurrent();
        VexaFramework::TimeManager::RemoveAll();
        BackButtonHandler::ClearQuittingForNewRun();
        server.Install("lifepopups");
        engine::Preferences::Shared().DeleteAll();
        LocalizationText::Init();
        VexaFramework::Popup::PopupManager::Instance()->ClearAll();
        VexaFramework::Popup::PopupLibrary::Build();
        UserInfoContainer& player = DataManager::UserInfo();
        player = UserInfoContainer{};
        player.myInfo.cash = 50;
        // Zero lives, 1800 s to the next one, no unlimited period (-1), stamped at the present
        // moment, so no elapsed time turns into lives and a refill seen later comes from the
        // popup.
        player.lifeData = LifeInfo{0, 1800, -1, now};
        DataManager::GameInfo() = GameInfoContainer{};
        PaymentManager::Instance()->storeRoad = {};
        // The clock reads the fixture's own field at each call, so life time stands still unless a
        // test changes it, however many frames run.
        LifeSystem::Instance()->clock = [this] { return now; };
        LifeSystem::Instance()->Init(player.lifeData);
        CurrencyDisplayHooks* hooks = CurrencyDisplayHooks::Instance();
        hooks->updateTopUIInfo = nullptr;
        hooks->showCoinEffect = nullptr;
        // Raising and restoring the top bar are only counted, which lets a test check that one
        // opening is matched by one restore.
        hooks->topUIUpFront = [this] { ++raises; };
        hooks->topUIRestore = [this] { ++restores; };
    }
    // The store hooks may refer to locals of the finished test, so they are dropped here before
    // another test can reach them.
    void TearDown() override {
        VexaFramework::Popup::PopupManager::Instance()->ClearAll();
        VexaFramework::TimeManager::RemoveAll();
        PaymentManager::Instance()->storeRoad = {};
        engine::Reachability::SetReachable(true);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.StepFrame(1.0 / 60.0);
    }
    // Rounds up to whole frames of 1/60 s and runs at least one. The small subtraction keeps a
    // product just above a whole number from adding a frame: 1.0 s gives ceil(59.999) = 60.
    void Run(float seconds) { Step(std::max(1, static_cast<int>(std::ceil(seconds * 60 - 1e-3)))); }
    VexaFramework::Popup::PopupBase* Current() {
        return VexaFramework::Popup::PopupManager::Instance()->currentPopup();
    }
    int32_t Lives() { return LifeSystem::Instance()->CurrentLifeCount(); }
    // Shows the popup and gives it a second to open. The flag is optional, and the callback keeps
    // the pointer, so a caller's bool has to live as long as the callback can run.
    BuyLifePopup* OpenBuy(bool* bought = nullptr) {
        BuyLifePopup* popup = BuyLifePopup::Show([bought] {
            if (bought)
                *bought = true;
        });
        Run(1.0f);
        return popup;
    }

    // Members are built in this order and destroyed in reverse, so the clock exists before the
    // world that points to it and outlasts it.
    engine::ManualClock clock;
    engine::World world{&clock};
    testsupport::ScriptedServer server;
    int64_t now = 1'800'000'000;
    int raises = 0, restores = 0;
};

// A balance equal to the price is enough: 50 - 50 leaves 0. Lives, action and closing are checked
// after the answer, and the single recorded request shows that the second press was ignored while
// buying.
TEST_F(LifePopupTest, BuyingWithExactlyFiftyJewelsFillsTheLivesAndRunsTheBuyersAction) {
    bool bought = false;
    BuyLifePopup* popup = OpenBuy(&bought);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(raises, 1) << "the top bar shows the jewels being spent";
    popup->OnBuyButton();
    popup->OnBuyButton();  // a second press while the first waits buys nothing more
    Step(2);
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.requests[0].Path(), "/cash/use");
    server.Answer(server.requests[0], testsupport::ScriptedServer::Ok(nullptr, {{"remain_cash", 0}}));
    Run(1.0f);
    EXPECT_EQ(DataManager::MyInfo().GetCash(), 0);
    EXPECT_EQ(Lives(), DefineValues::MAX_LIFE());
    EXPECT_TRUE(bought);
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(restores, 1);
}

// The answer's 30 differs from both local outcomes, 50 untouched and 0 after spending, so finding
// 30 proves that the server's figure was taken over. The popup must also leave its buying state,
// or the button would stay dead.
TEST_F(LifePopupTest, ARefusedPurchaseGrantsNothingAndTakesTheServersBalance) {
    bool bought = false;
    BuyLifePopup* popup = OpenBuy(&bought);
    popup->OnBuyButton();
    Step(2);
    ASSERT_EQ(server.requests.size(), 1u);
    server.Answer(server.requests[0],
                  nlohmann::json{{"result", false}, {"error", 2}, {"remain_cash", 30}}.dump());
    Run(1.0f);
    EXPECT_EQ(Lives(), 0);
    EXPECT_EQ(DataManager::MyInfo().GetCash(), 30);
    EXPECT_FALSE(bought);
    EXPECT_EQ(Current(), popup) << "nothing was bought: the popup stays";
    EXPECT_FALSE(popup->buying()) << "the player may try again";
}

// A timeout is treated unlike a refusal: no answer is not a no, so the device takes the 50 jewels
// and fills the lives itself.
TEST_F(LifePopupTest, APurchaseThatCannotBeDeliveredIsSpentAndGrantedOnTheDevice) {
    BuyLifePopup* popup = OpenBuy();
    popup->OnBuyButton();
    Step(2);
    ASSERT_EQ(server.requests.size(), 1u);
    server.Fail(server.requests[0], engine::HttpFailure::Timeout);
    Run(1.0f);
    EXPECT_EQ(DataManager::MyInfo().GetCash(), 0);
    EXPECT_EQ(Lives(), DefineValues::MAX_LIFE());
}

// One jewel short of the price. Only the store hook is set, and the purchase has to stop before a
// request is sent. The popup stays underneath, so the player can come back to it from the store.
TEST_F(LifePopupTest, TooFewJewelsOpenTheStoreAndKeepThePopup) {
    std::vector<EnumGoodsType> stores;
    PaymentManager::Instance()->storeRoad.showStore = [&](EnumGoodsType t) { stores.push_back(t); };
    DataManager::MyInfo().cash = 49;
    BuyLifePopup* popup = OpenBuy();
    popup->OnBuyButton();
    Step(2);
    EXPECT_TRUE(server.requests.empty());
    EXPECT_EQ(stores, (std::vector<EnumGoodsType>{EnumGoodsType::Gem}));
    EXPECT_EQ(Current(), popup);
}

TEST_F(LifePopupTest, TheTimerReadsTheSecondsToTheNextLife) {
    BuyLifePopup* popup = OpenBuy();
    // The value is set and the texts refreshed with no frame between, so the ticker cannot count
    // it down first. 1799 s is 29 * 60 + 59, shown as 29:59.
    LifeSystem::Instance()->lifeRefillTimeRemain = 1799;
    popup->RefreshLifeTexts();
    EXPECT_EQ(popup->remainTimeToGetNextLife->text(), "+1 in 29:59");
    EXPECT_EQ(popup->lifeCount->text(), "0");
}

TEST_F(LifePopupTest, AnExhaustedPlacementLeavesTheAdButtonWithoutEffect) {
    // No LIFE_ZERO row from the server: the placement counts as used up.
    BuyLifePopup* popup = OpenBuy();
    popup->ShowRewardAD();
    Run(1.0f);
    EXPECT_EQ(Current(), popup);
    EXPECT_EQ(Lives(), 0);
}

// Both results go to the same popup, first a failed view and then a watched one. The callback
// given to Show belongs to a purchase, so a video fills the lives and closes the popup without
// running it. One request in total covers both results.
TEST_F(LifePopupTest, AWatchedVideoFillsTheLivesWithoutTheBuyersAction) {
    bool bought = false;
    BuyLifePopup* popup = OpenBuy(&bought);
    popup->RewardADResult(false);
    Run(1.0f);
    EXPECT_EQ(Current(), popup) << "no reward: the popup stays";
    popup->RewardADResult(true);
    Run(1.0f);
    EXPECT_EQ(Lives(), DefineValues::MAX_LIFE());
    EXPECT_FALSE(bought);
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(server.requests.size(), 1u) << "the view is reported";
}

// ShowLifePopup chooses the popup by the stored bonus key. The first round ends with a video and
// leaves the key unset, the second claims the bonus and sets it to 1, and the third therefore gets
// the buy popup. The close callback runs once for each bonus popup.
TEST_F(LifePopupTest, TheBonusIsTakenOnceAndItsVideoDoesNotUseItUp) {
    int closes = 0;
    BonusLifePopup::ShowLifePopup([&] { ++closes; });
    Run(1.0f);
    auto* bonus = dynamic_cast<BonusLifePopup*>(Current());
    ASSERT_NE(bonus, nullptr);
    bonus->RewardADResult(true);
    Run(1.0f);
    EXPECT_EQ(Lives(), DefineValues::MAX_LIFE());
    EXPECT_EQ(closes, 1);
    EXPECT_NE(engine::Preferences::Shared().GetInt(DefineValues::BonusLifeKey), 1);

    // The video has just filled the lives, so they are emptied again; otherwise the claim would
    // have nothing visible to fill.
    LifeSystem::Instance()->lifeData->life_count = 0;
    BonusLifePopup::ShowLifePopup([&] { ++closes; });
    Run(1.0f);
    bonus = dynamic_cast<BonusLifePopup*>(Current());
    ASSERT_NE(bonus, nullptr) << "a watched video leaves the bonus on offer";
    bonus->OnClaimButton();
    Run(1.0f);
    EXPECT_EQ(Lives(), DefineValues::MAX_LIFE());
    EXPECT_EQ(engine::Preferences::Shared().GetInt(DefineValues::BonusLifeKey), 1);
    EXPECT_EQ(closes, 2);

    // The third call passes no callback, and the type of the popup is what counts here: with the
    // key at 1 the free offer is gone.
    BonusLifePopup::ShowLifePopup(nullptr);
    Run(1.0f);
    EXPECT_NE(dynamic_cast<BuyLifePopup*>(Current()), nullptr);
}

// Unlike the buy popup, which stays open after a failed view, the bonus popup closes and reports
// it through its callback. It is opened directly with Show, so the stored key plays no part in the
// choice.
TEST_F(LifePopupTest, AnUnwatchedBonusVideoClosesThePopupWithoutLives) {
    int closes = 0;
    BonusLifePopup* bonus = BonusLifePopup::Show([&] { ++closes; });
    Run(1.0f);
    bonus->RewardADResult(false);
    Run(1.0f);
    EXPECT_EQ(Lives(), 0);
    EXPECT_EQ(closes, 1);
}

}  // namespace
