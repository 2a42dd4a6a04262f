// The play-time interstitial timer: off without its options, counts only unpaused seconds, and
// asks for an interstitial when both the seconds and the placed items are enough.
#include <gtest/gtest.h>

#include "ServicesWorld.h"
#include "data/DataManager.h"
#include "data/records/GameOptionInfo.h"
#include "services/GameSessionTimer.h"

namespace services_test {
namespace {

using platform::AdKind;

// The options are static, so they go back to their defaults before and after each test. The timer
// is fetched once the new world stands.
class SessionTimer : public ServicesWorld {
protected:
    void SetUp() override {
        ServicesWorld::SetUp();
        GameOptionInfo::ResetToDefaults();
        timer = GameSessionTimer::Instance();
    }
    void TearDown() override {
        GameOptionInfo::ResetToDefaults();
        ServicesWorld::TearDown();
    }
    // The tests call this before Init(), which decides from the options whether the timer runs at
    // all.
    void Options(bool on, int seconds, int slots) {
        GameOptionInfo::Ad_interstitial_on() = on;
        GameOptionInfo::ad_inter_cond_session_time() = seconds;
        GameOptionInfo::ad_inter_cond_set_slot() = slots;
    }
    // A reference, so a test can set the counter as well as read it.
    int& placed() { return DataManager::StatisticInfo().currentPropInstallCountForInterstitial; }
    int interstitials() { return network->showRequests(AdKind::Interstitial); }

    GameSessionTimer* timer = nullptr;
};

TEST_F(SessionTimer, WithoutItsOptionsItNeverRuns) {
    // Each pair fails for one reason: switched off with a valid time, then switched on with a time
    // of zero, then with a negative one.
    for (auto [on, seconds] : std::vector<std::pair<bool, int>>{{false, 300}, {true, 0}, {true, -5}}) {
        Options(on, seconds, 0);
        timer->Init();
        EXPECT_FALSE(timer->_init);
        timer->OnShowAD();
        timer->OnApplicationPause(true);
        Run(2.f);
        EXPECT_EQ(timer->GetTotalSecond(), 0);
        EXPECT_FALSE(timer->_ShowADObserver.Value());
    }
}

// At 310 s the time is enough but no item is placed; with two placed, the next second brings the
// ad and both counters restart. The last 250 s stay under 300, so two items alone must not bring
// another.
TEST_F(SessionTimer, BothConditionsMustHoldAndBothCountersRestart) {
    Options(true, 300, 2);
    timer->Init();
    Run(310.f);
    EXPECT_EQ(interstitials(), 0) << "fewer than two items placed";
    EXPECT_GE(timer->_interstitialSecond, 309) << "the seconds go on counting";
    placed() = 2;
    // 63 frames, three more than a second, so one full second is certain to be counted.
    Run(1.05f);
    EXPECT_EQ(interstitials(), 1);
    EXPECT_EQ(placed(), 0);
    EXPECT_LE(timer->_interstitialSecond, 1);
    Run(1.f);  // the interstitial pauses the count while on screen and closes
    int afterAd = timer->GetTotalSecond();
    placed() = 2;
    Run(250.f);
    EXPECT_EQ(interstitials(), 1);
    EXPECT_GT(timer->GetTotalSecond(), afterAd);
}

TEST_F(SessionTimer, ASlotConditionOfZeroIsPurelyTimeDrivenAndResetsWithNothingLoaded) {
    Options(true, 10, 0);
    network->SetLoaded(AdKind::Interstitial, false);
    network->SetDefaultLoad(AdKind::Interstitial, {platform::LoadOutcome::NotReady});
    timer->Init();
    // Three frames beyond ten seconds, so that the tenth second is surely counted and the restart
    // has happened.
    Run(10.05f);
    EXPECT_EQ(interstitials(), 0) << "none loaded: nothing is shown";
    EXPECT_EQ(timer->_interstitialSecond, 0) << "yet the count restarts";
    Run(10.f);
    EXPECT_EQ(timer->_interstitialSecond, 0);
}

// Five phases of 5 s: counted (5), ad on screen (5), focus lost but counted (10), engine paused
// (10), counted again (15).
TEST_F(SessionTimer, AdsOnScreenAndEnginePausesStopTheCountButAFocusLossDoesNot) {
    Options(true, 1000, 0);
    timer->Init();
    Run(5.05f);
    EXPECT_EQ(timer->GetTotalSecond(), 5);
    timer->OnShowAD();
    Run(5.f);
    EXPECT_EQ(timer->GetTotalSecond(), 5);
    timer->OnCloseAD();
    timer->OnApplicationFocus(false);
    Run(5.f);
    EXPECT_EQ(timer->GetTotalSecond(), 10) << "losing focus alone does not pause";
    timer->OnApplicationPause(true);
    Run(5.f);
    EXPECT_EQ(timer->GetTotalSecond(), 10);
    timer->OnApplicationPause(false);
    Run(5.f);
    EXPECT_EQ(timer->GetTotalSecond(), 15);
}

TEST_F(SessionTimer, ARewardedVideoPausesTheCountFromItsDisplayToItsClose) {
    Options(true, 1000, 0);
    timer->Init();
    std::vector<bool> seen;
    // Subscribed before the request, so the expected list opens with the value held at that
    // moment, then true for the display and false for the close.
    auto watch = timer->_ShowADObserver.AsObservable().Subscribe([&](bool v) { seen.push_back(v); });
    ads().RewardADRequest(Enum_AD_Type::Life_Popup, [](bool) {});
    Run(1.f);
    // The subscription writes to the local `seen`, so it must end before that vector does.
    watch.Dispose();
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(timer->_isPause);
}

}  // namespace
}  // namespace services_test
