// The ad network stand-ins: scripted loads and shows answer on later frames in the SDK's order,
// and the window's countdown pays out only through "close" after the count.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "platform/ScriptedAdProvider.h"
#include "platform/WindowAdProvider.h"

namespace {

using platform::AdKind;
using platform::LoadOutcome;
using platform::LoadScript;
using platform::ShowOutcome;

// Each test installs one provider with Make, moves time on with Run, and compares the events list
// that the listener callbacks fill. Comparing the whole list checks the order of callbacks and the
// absence of extra ones in one step.
class AdProviderWorld : public ::testing::Test {
protected:
    void SetUp() override { world = std::make_unique<engine::World>(); }
    // The provider is destroyed while the world still exists and before events, which its listener
    // callbacks write to.
    void TearDown() override {
        provider.reset();
        world.reset();
    }

    // Installs a new P with a recording listener and hands it back as its own type, so window
    // tests can reach overlay(). A second call destroys the previous provider, so a reference from
    // an earlier Make must not be used afterwards.
    template <class P = platform::ScriptedAdProvider>
    P& Make() {
        auto made = std::make_unique<P>();
        // Taken before the move, which leaves made null; the object itself stays at the same
        // address.
        P& ref = *made;
        provider = std::move(made);
        platform::AdProviderListener l;
        l.onInitialized = [this] { events.push_back("initialized"); };
        l.onLoaded = [this](AdKind k) { events.push_back(Kind(k) + " loaded"); };
        // The code goes into the text, so a load scripted with 7 reads "rv load failed 7". The
        // display failure below drops its code.
        l.onLoadFailed = [this](AdKind k, int code) {
            events.push_back(Kind(k) + " load failed " + std::to_string(code));
        };
        l.onDisplayed = [this](AdKind k) { events.push_back(Kind(k) + " displayed"); };
        l.onFailedToDisplay = [this](AdKind k, int) { events.push_back(Kind(k) + " failed to display"); };
        l.onHidden = [this](AdKind k) { events.push_back(Kind(k) + " hidden"); };
        l.onRewardReceived = [this](const std::string&, int) { events.push_back("reward"); };
        provider->SetListener(std::move(l));
        return ref;
    }
    // Any kind other than Rewarded is written as "is".
    static std::string Kind(AdKind k) { return k == AdKind::Rewarded ? "rv" : "is"; }

    // Steps whole frames of 1/60 second, rounding up. The 1e-3 keeps a product that lands just
    // above a whole number from costing an extra frame: 2.f / 60 gives 2 frames and 1.1f gives 66.
    void Run(float seconds) {
        int frames = static_cast<int>(std::ceil(seconds * 60 - 1e-3));
        for (int i = 0; i < frames; ++i) world->StepFrame(1.0 / 60);
    }

    std::unique_ptr<engine::World> world;
    std::unique_ptr<platform::ScriptedAdProvider> provider;
    std::vector<std::string> events;
};

TEST_F(AdProviderWorld, LoadOutcomesAnswerLaterAndInTheirOwnTime) {
    struct Case {
        const char* name;
        // Outcome, then delay in seconds, then error code; the parts left out keep their defaults.
        LoadScript script;
        std::vector<std::string> soon;   // after two frames
        std::vector<std::string> later;  // after four seconds
        bool readyAtEnd;
    };
    // The 3 second delay falls between the two checks, so "loads later" is silent after two frames
    // and loaded after four more seconds. "not ready" makes no callback at all, so only IsReady
    // and the request count can be checked for it.
    const std::vector<Case> cases = {
        {"ready", {LoadOutcome::Ready}, {"rv loaded"}, {"rv loaded"}, true},
        {"loads later", {LoadOutcome::LoadsLater, 3.f}, {}, {"rv loaded"}, true},
        {"not ready", {LoadOutcome::NotReady}, {}, {}, false},
        {"fails", {LoadOutcome::Fails, 0, 7}, {"rv load failed 7"}, {"rv load failed 7"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list belongs to the fixture and would otherwise carry the last case's events into
        // this one.
        events.clear();
        auto& ads = Make();
        ads.ScriptLoads(AdKind::Rewarded, {c.script});
        ads.Load(AdKind::Rewarded, "unit");
        EXPECT_TRUE(events.empty()) << "nothing is answered inside the call";
        EXPECT_FALSE(ads.IsReady(AdKind::Rewarded, "unit"));
        Run(2.f / 60);
        EXPECT_EQ(events, c.soon);
        // Events pile up across both runs, so an unchanged list here means the first answer was
        // not repeated.
        Run(4.f);
        EXPECT_EQ(events, c.later);
        EXPECT_EQ(ads.IsReady(AdKind::Rewarded, "unit"), c.readyAtEnd);
        // A failed or silent load is not retried by the provider itself: the count stays at the
        // one call made above.
        EXPECT_EQ(ads.loadRequests(AdKind::Rewarded), 1);
    }
}

// Three loads meet a script of two entries. The first fails with code 2, the second is silent, and
// the third finds the script used up and takes the default, which leaves two events for three
// loads.
TEST_F(AdProviderWorld, ScriptIsPlayedInOrderThenTheDefault) {
    auto& ads = Make();
    ads.ScriptLoads(AdKind::Interstitial, {{LoadOutcome::Fails, 0, 2}, {LoadOutcome::NotReady}});
    ads.SetDefaultLoad(AdKind::Interstitial, {LoadOutcome::Ready});
    for (int i = 0; i < 3; ++i) {
        ads.Load(AdKind::Interstitial, "i");
        // Lets each answer arrive before the next load is asked for.
        Run(2.f / 60);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"is load failed 2", "is loaded"}));
}

TEST_F(AdProviderWorld, ShowOutcomesFollowTheSdkOrder) {
    struct Case {
        const char* name;
        bool loaded;
        ShowOutcome outcome;
        std::vector<std::string> expected;
    };
    // In the last case the script says Rewarded but no ad is loaded, and the missing ad wins: the
    // show fails and pays nothing. Where a reward is paid, it comes between displayed and hidden.
    const std::vector<Case> cases = {
        {"rewarded", true, ShowOutcome::Rewarded, {"rv displayed", "reward", "rv hidden"}},
        {"not rewarded", true, ShowOutcome::NotRewarded, {"rv displayed", "rv hidden"}},
        {"failed", true, ShowOutcome::FailedToDisplay, {"rv failed to display"}},
        {"nothing loaded", false, ShowOutcome::Rewarded, {"rv failed to display"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        auto& ads = Make();
        // Sets readiness directly, without a Load, so no load event gets into the expected lists.
        ads.SetLoaded(AdKind::Rewarded, c.loaded);
        ads.ScriptShows(AdKind::Rewarded, {c.outcome});
        ads.Show(AdKind::Rewarded, "unit");
        EXPECT_TRUE(events.empty());
        Run(0.5f);
        EXPECT_EQ(events, c.expected);
        // This holds for the failed show too: an ad that could not be displayed still has to be
        // loaded again.
        EXPECT_FALSE(ads.IsReady(AdKind::Rewarded, "unit")) << "a shown ad is used up";
    }
}

// No show is scripted, so the provider's default outcome runs, and the exact list would expose a
// reward.
TEST_F(AdProviderWorld, InterstitialNeverPaysAReward) {
    auto& ads = Make();
    ads.SetLoaded(AdKind::Interstitial, true);
    ads.Show(AdKind::Interstitial, "i");
    Run(0.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"is displayed", "is hidden"}));
}

TEST_F(AdProviderWorld, InitialisesOnALaterFrameWithItsKey) {
    auto& ads = Make();
    ads.Initialize("key-1");
    EXPECT_FALSE(ads.initialized());
    Run(2.f / 60);
    EXPECT_TRUE(ads.initialized());
    EXPECT_EQ(ads.sdkKey(), "key-1");
    EXPECT_EQ(events, (std::vector<std::string>{"initialized"}));
}

TEST_F(AdProviderWorld, AnswersPendingWhenTheProviderGoesAreDropped) {
    auto& ads = Make();
    ads.Load(AdKind::Rewarded, "u");
    // Goes while the load is still unanswered. The reference ads dangles from here on, so only
    // events is looked at.
    provider.reset();
    Run(0.5f);
    EXPECT_TRUE(events.empty());
}

// Returns the first button under root whose object has that name, or null. The true argument takes
// in inactive objects, which the tests need because Close is hidden when they look it up. The root
// itself must not be null.
engine::Button* FindButton(engine::GameObject* root, const std::string& name) {
    for (engine::Button* b : root->GetComponentsInChildren<engine::Button>(true))
        if (b->gameObject()->name() == name)
            return b;
    return nullptr;
}

TEST_F(AdProviderWorld, WindowVideoSkipPaysNothingAndCloseAfterTheCountPays) {
    for (bool watch : {false, true}) {
        SCOPED_TRACE(watch ? "watched" : "skipped");
        events.clear();
        auto& ads = Make<platform::WindowAdProvider>();
        ads.SetLoaded(AdKind::Rewarded, true);
        ads.Show(AdKind::Rewarded, "u");
        Run(0.1f);
        // Checked before the search, since FindButton dereferences its root.
        ASSERT_NE(ads.overlay(), nullptr);
        engine::Button* skip = FindButton(ads.overlay(), "Skip");
        engine::Button* close = FindButton(ads.overlay(), "Close");
        ASSERT_TRUE(skip && close);
        EXPECT_TRUE(skip->gameObject()->activeInHierarchy());
        EXPECT_FALSE(close->gameObject()->activeInHierarchy()) << "no close before the count is over";
        if (!watch) {
            skip->onClick.Invoke();
        } else {
            // With the 0.1 seconds above, 4.1 have passed here and Close is still hidden. The next
            // 1.1 bring it to 5.2, by which time Close has replaced Skip, so the count ends
            // between those two points.
            Run(4.f);
            EXPECT_FALSE(close->gameObject()->activeInHierarchy());
            Run(1.1f);
            EXPECT_TRUE(close->gameObject()->activeInHierarchy());
            EXPECT_FALSE(skip->gameObject()->activeInHierarchy());
            close->onClick.Invoke();
        }
        // The click is given a few frames to take the overlay down and send the closing callbacks.
        Run(0.1f);
        EXPECT_EQ(ads.overlay(), nullptr);
        // Skipping gives displayed and hidden; watching puts the reward between them.
        std::vector<std::string> expected = {"rv displayed"};
        if (watch)
            expected.push_back("reward");
        expected.push_back("rv hidden");
        EXPECT_EQ(events, expected);
    }
}

TEST_F(AdProviderWorld, WindowInterstitialClosesAfterItsCount) {
    auto& ads = Make<platform::WindowAdProvider>();
    ads.SetLoaded(AdKind::Interstitial, true);
    ads.Show(AdKind::Interstitial, "i");
    Run(0.1f);
    ASSERT_NE(ads.overlay(), nullptr);
    // An interstitial offers no way out before its count ends, so it has no Skip button even among
    // the inactive ones.
    EXPECT_EQ(FindButton(ads.overlay(), "Skip"), nullptr);
    engine::Button* close = FindButton(ads.overlay(), "Close");
    // Makes 5.2 seconds in all, the same point at which the rewarded window shows its Close.
    Run(5.1f);
    ASSERT_TRUE(close->gameObject()->activeInHierarchy());
    close->onClick.Invoke();
    Run(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"is displayed", "is hidden"}));
}

// Nothing is scripted, so this is the window provider's own default: not ready after one second,
// ready by the second one.
TEST_F(AdProviderWorld, WindowAdsLoadAfterAShortWait) {
    auto& ads = Make<platform::WindowAdProvider>();
    ads.Load(AdKind::Rewarded, "u");
    Run(1.f);
    EXPECT_FALSE(ads.IsReady(AdKind::Rewarded, "u"));
    Run(1.f);
    EXPECT_TRUE(ads.IsReady(AdKind::Rewarded, "u"));
}

}  // namespace
