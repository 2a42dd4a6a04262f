// The ad facade over the scripted network: every rewarded outcome answers its caller exactly
// once, load handlers are kept until a video loads, failed loads retry with a growing wait, and
// interstitials complete once with or without a sender.
#include <gtest/gtest.h>

#include "ServicesWorld.h"
#include "engine/io/Audio.h"
#include "engine/io/Reachability.h"
#include "services/AppLovinMaxMediation.h"

namespace services_test {
namespace {

using platform::AdKind;
using platform::LoadOutcome;
using platform::ShowOutcome;

// Drives the ad facade against a scripted network: a test sets which loads and shows will succeed,
// makes a request, then calls Run to let time pass so that closes, late loads and retries happen.
// The result is read from the answers the callbacks collect, the recorded events and the network's
// count of load requests. Scripts have to be in place before the request that uses them. The
// fixture comes up with ads initialised; the offline fixture derived from it leaves that step to
// its test.
class AdFacade : public ServicesWorld {
protected:
    // Usable only after InitAD, since mediation() is null before it. The cast to a reference
    // throws std::bad_cast if the facade holds another kind of mediation.
    Ads::AppLovinMaxMediation& max() { return dynamic_cast<Ads::AppLovinMaxMediation&>(*ads().mediation()); }
    // Nothing loaded and nothing will load unless the test says so.
    void Drain(AdKind kind) {
        // Both calls are needed: the first takes away the video already loaded, the second makes
        // later loads come back empty. Loads queued with ScriptLoads still go ahead of this
        // default, which is how a test lets just one through.
        network->SetLoaded(kind, false);
        network->SetDefaultLoad(kind, {LoadOutcome::NotReady});
    }
};

TEST_F(AdFacade, InitialisesTheNetworkWithTheSettingsAndLoadsOneOfEach) {
    EXPECT_TRUE(network->initialized());
    EXPECT_TRUE(max().IsInit);
    EXPECT_EQ(network->sdkKey().size(), 86u);
    EXPECT_EQ(network->lastAdUnitId(AdKind::Rewarded).size(), 16u);
    EXPECT_EQ(network->lastAdUnitId(AdKind::Interstitial).size(), 16u);
    EXPECT_NE(network->lastAdUnitId(AdKind::Rewarded), network->lastAdUnitId(AdKind::Interstitial));
    EXPECT_TRUE(ads().IsReadyRewardAD({}));
}

TEST_F(AdFacade, EveryRewardedOutcomeAnswersOnceWithTheReward) {
    struct Case {
        const char* name;
        bool ready;
        ShowOutcome show;
        bool expected;
        std::vector<std::string> steps;
    };
    // A failed display has no AD_to_game step because no video was on screen to return from. In
    // the last case the show is scripted as rewarded yet the answer is false: with none loaded,
    // the scripted outcome never comes into play.
    const std::vector<Case> cases = {
        {"rewarded",
         true,
         ShowOutcome::Rewarded,
         true,
         {"REWARD_AD_WATCHING_STARTED AD_Start", "REWARD_AD_WATCHING_COMPLETED",
          "REWARD_AD_WATCHING_STARTED AD_to_game"}},
        {"not rewarded",
         true,
         ShowOutcome::NotRewarded,
         false,
         {"REWARD_AD_WATCHING_STARTED AD_Start", "REWARD_AD_WATCHING_STARTED AD_to_game"}},
        {"failed to display",
         true,
         ShowOutcome::FailedToDisplay,
         false,
         {"REWARD_AD_WATCHING_STARTED AD_Start"}},
        {"not ready", false, ShowOutcome::Rewarded, false, {"REWARD_AD_WATCHING_STARTED AD_Not_Ready"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder().Clear();
        network->SetLoaded(AdKind::Rewarded, c.ready);
        network->ScriptShows(AdKind::Rewarded, {c.show});
        // A list rather than a single bool, so that a second answer, or none, shows in the size.
        // The size is asserted before answers[0] is read.
        std::vector<bool> answers;
        ads().RewardADRequest(Enum_AD_Type::x2_Coin, [&](bool r) { answers.push_back(r); });
        Run(1.f);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0], c.expected);
        EXPECT_EQ(AdSteps(), c.steps);
        EXPECT_EQ(Text(Last("REWARD_AD_WATCHING_STARTED"), "ACCESSED_BY"), "x2_Coin");
        EXPECT_EQ(engine::Audio::GetCategoryVolume("BGM"), 100) << "the music comes back";
    }
}

TEST_F(AdFacade, MusicIsMutedOnlyWhileTheVideoIsOnScreen) {
    // 60 and not 100, so that code restoring a fixed full volume would fail.
    engine::Audio::SetCategoryVolume("BGM", 60);
    ads().RewardADRequest(Enum_AD_Type::Spin, [](bool) {});
    EXPECT_EQ(engine::Audio::GetCategoryVolume("BGM"), 0);
    Run(1.f);
    EXPECT_EQ(engine::Audio::GetCategoryVolume("BGM"), 60) << "back to the player's volume, not to full";
}

TEST_F(AdFacade, AttributionReportsTheVideoAtDisplayAndItsCompletionAtTheClose) {
    ads().RewardADRequest(Enum_AD_Type::Life_Popup, [](bool) {});
    EXPECT_EQ(Names("attribution"), (std::vector<std::string>{"tv_ad_rv_requested", "af_ad_impression"}));
    EXPECT_EQ(Text(&recorder().events().back(), "af_ad_type"), "Rewarded");
    Run(1.f);
    EXPECT_EQ(Names("attribution"),
              (std::vector<std::string>{"tv_ad_rv_requested", "af_ad_impression",
                                        "Singular_Plumvane_RewardAD_Start", "tv_ad_rv_completed"}));
    recorder().Clear();
    network->SetLoaded(AdKind::Rewarded, true);
    network->ScriptShows(AdKind::Rewarded, {ShowOutcome::NotRewarded});
    ads().RewardADRequest(Enum_AD_Type::Life_Popup, [](bool) {});
    Run(1.f);
    std::vector<std::string> names = Names("attribution");
    EXPECT_EQ(std::count(names.begin(), names.end(), "tv_ad_rv_completed"), 0);
}

TEST_F(AdFacade, ASecondRequestAnswersTheFirstWithFalseBeforeTakingItsPlace) {
    std::vector<std::string> answers;
    ads().RewardADRequest(Enum_AD_Type::Item_Popup,
                          [&](bool r) { answers.push_back(r ? "first true" : "first false"); });
    ads().RewardADRequest(Enum_AD_Type::x2_Coin,
                          [&](bool r) { answers.push_back(r ? "second true" : "second false"); });
    // Both answers arrive inside the second call, before any Run: first the replaced caller's,
    // then the new one's.
    EXPECT_EQ(answers, (std::vector<std::string>{"first false", "second false"}))
        << "the video is on screen for the first, so the second finds none ready";
    Run(1.f);
    EXPECT_EQ(answers.size(), 2u) << "the video's end answers nobody twice";

    answers.clear();
    // Now no video is on screen when the second request comes. The one load scripted here can
    // therefore be shown for the second caller, who gets true, while the replaced first caller
    // gets false.
    Drain(AdKind::Rewarded);
    network->ScriptLoads(AdKind::Rewarded, {{LoadOutcome::Ready}});
    ads().RewardADRequest(Enum_AD_Type::Item_Popup,
                          [&](bool r) { answers.push_back(r ? "first true" : "first false"); });
    Run(0.2f);
    ads().RewardADRequest(Enum_AD_Type::x2_Coin,
                          [&](bool r) { answers.push_back(r ? "second true" : "second false"); });
    Run(1.f);
    EXPECT_EQ(answers, (std::vector<std::string>{"first false", "second true"}));
}

TEST_F(AdFacade, LoadHandlersAreKeptUntilAVideoLoadsOrTheyAreWithdrawn) {
    Drain(AdKind::Rewarded);
    // The load takes 3 s, and the checks lie on both sides of it: nothing heard at 2 s, heard once
    // at 3.5 s.
    network->ScriptLoads(AdKind::Rewarded, {{LoadOutcome::LoadsLater, 3.f}});
    int heard = 0;
    int withdrawnHeard = 0;
    int owner = 0;
    int other = 0;
    Ads::AdEventHandler handler(&owner, "OnLoaded",
                                [&](Ads::AbstractAdsMediation* sender, const Ads::AdEventArgs&) {
                                    EXPECT_NE(sender, nullptr);
                                    ++heard;
                                });
    Ads::AdEventHandler withdrawn(
        &other, "OnLoaded", [&](Ads::AbstractAdsMediation*, const Ads::AdEventArgs&) { ++withdrawnHeard; });
    EXPECT_FALSE(ads().IsReadyRewardAD(handler));
    EXPECT_FALSE(ads().IsReadyRewardAD(handler)) << "asking twice keeps it once";
    EXPECT_FALSE(ads().IsReadyRewardAD(withdrawn));
    // A different function with the same owner and name removes the kept handler, so handlers are
    // matched by owner and name and not by what they call. Withdrawing needs the same pair as
    // registering.
    ads().RemoveRVOnLoadCallback(
        Ads::AdEventHandler(&other, "OnLoaded", [](Ads::AbstractAdsMediation*, const Ads::AdEventArgs&) {}));
    Run(2.f);
    EXPECT_EQ(heard, 0);
    Run(1.5f);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(withdrawnHeard, 0);
    // The kept list is empty after the load: a handler is called for one load and must be given
    // again to hear of the next.
    EXPECT_EQ(max().keptLoadCallbacks(), 0u);
    EXPECT_TRUE(ads().IsReadyRewardAD({}));
}

TEST_F(AdFacade, FailedLoadsRetryAfterTwoFourEightSecondsAndASuccessStartsOver) {
    // The wait is 2 to the power of the attempts, capped at 6: attempt 3 gives 8 s, while attempts
    // 6, 7 and 8 all give 64 s.
    for (int attempts = 0; attempts <= 8; ++attempts)
        EXPECT_FLOAT_EQ(Ads::AppLovinMaxMediation::RetryDelaySeconds(attempts),
                        std::pow(2.f, static_cast<float>(std::min(6, attempts))));
    Drain(AdKind::Rewarded);
    network->ScriptLoads(AdKind::Rewarded, {{LoadOutcome::Fails, 0, 1},
                                            {LoadOutcome::Fails, 0, 1},
                                            {LoadOutcome::Fails, 0, 1},
                                            {LoadOutcome::Ready},
                                            {LoadOutcome::Fails, 0, 1}});
    int start = network->loadRequests(AdKind::Rewarded);
    ads().IsReadyRewardAD({});  // load 1, fails at once
    auto loadsAfter = [&](float seconds) {
        Run(seconds);
        return network->loadRequests(AdKind::Rewarded) - start;
    };
    // Adding up the runs, the checks fall at 1.9, 2.2, 5.9, 6.3, 13.9 and 14.3 s. The retries are
    // due at 2, 2 + 4 = 6 and 2 + 4 + 8 = 14 s, so each is caught just before and just after.
    // Changing one run shifts all the later checks.
    EXPECT_EQ(loadsAfter(1.9f), 1);
    EXPECT_EQ(loadsAfter(0.3f), 2);  // 2 s after the first failure
    EXPECT_EQ(loadsAfter(3.7f), 2);
    EXPECT_EQ(loadsAfter(0.4f), 3);  // 4 s after the second
    EXPECT_EQ(loadsAfter(7.6f), 3);
    EXPECT_EQ(loadsAfter(0.4f), 4);  // 8 s after the third: this one loads
    // With the counter back at 0 the next failure is again a first one, waiting 2 s and not 16.
    EXPECT_EQ(max().rewardedRetryAttempt, 0);
    ads().RewardADRequest(Enum_AD_Type::etc, [](bool) {});
    Run(0.5f);  // the close reloads, and that load fails
    int afterShow = network->loadRequests(AdKind::Rewarded);
    Run(1.4f);
    EXPECT_EQ(network->loadRequests(AdKind::Rewarded), afterShow);
    Run(0.3f);
    EXPECT_EQ(network->loadRequests(AdKind::Rewarded), afterShow + 1) << "2 s again after a success";
}

TEST_F(AdFacade, InterstitialCompletesOnceWithASenderOnlyWhenOneWasShown) {
    struct Case {
        const char* name;
        bool loaded;
        ShowOutcome show;
        bool sender;
        bool atOnce;
        std::vector<std::string> attribution;
    };
    const std::vector<Case> cases = {
        {"shown and closed",
         true,
         ShowOutcome::NotRewarded,
         true,
         false,
         {"tv_ad_interstitial_requested", "af_ad_impression"}},
        {"failed to display",
         true,
         ShowOutcome::FailedToDisplay,
         false,
         false,
         {"tv_ad_interstitial_requested", "af_ad_impression"}},
        {"none loaded", false, ShowOutcome::NotRewarded, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder().Clear();
        network->SetLoaded(AdKind::Interstitial, c.loaded);
        network->ScriptShows(AdKind::Interstitial, {c.show});
        std::vector<bool> completions;
        int owner = 0;
        ads().ShowInterstitial(
            Ads::AdEventHandler(&owner, "Done", [&](Ads::AbstractAdsMediation* s, const Ads::AdEventArgs&) {
                completions.push_back(s != nullptr);
            }));
        // A display that fails also completes later and not in the call; only having none loaded
        // completes at once.
        EXPECT_EQ(completions.size(), c.atOnce ? 1u : 0u);
        Run(1.f);
        ASSERT_EQ(completions.size(), 1u);
        EXPECT_EQ(completions[0], c.sender);
        EXPECT_EQ(Names("attribution"), c.attribution);
    }
}

TEST_F(AdFacade, AnInterstitialAskedForWhileOneIsOnScreenCompletesAtOnce) {
    network->SetLoaded(AdKind::Interstitial, true);
    std::vector<std::string> completions;
    int owner = 0;
    auto handler = [&](const char* who) {
        // The name is captured by value because the handler runs after this lambda has returned,
        // when a reference to its parameter would dangle. The completions list outlives the calls,
        // so a reference does for it.
        return Ads::AdEventHandler(&owner, who,
                                   [&, who](Ads::AbstractAdsMediation* s, const Ads::AdEventArgs&) {
                                       completions.push_back(std::string(who) + (s ? " shown" : " none"));
                                   });
    };
    ads().ShowInterstitial(handler("first"));
    ads().ShowInterstitial(handler("second"));
    EXPECT_EQ(completions, std::vector<std::string>{"second none"});
    Run(1.f);
    EXPECT_EQ(completions, (std::vector<std::string>{"second none", "first shown"}));
}

TEST_F(AdFacade, WithoutInitEveryRequestStillAnswers) {
    GoogleMobileAdsManager* fresh = nullptr;
    // Replacing the world drops the initialised manager with it. Instance is asked for afterwards,
    // because a pointer taken earlier would belong to the old world; the new manager has no
    // mediation until InitAD.
    world = std::make_unique<engine::World>();
    fresh = GoogleMobileAdsManager::Instance();
    ASSERT_EQ(fresh->mediation(), nullptr);
    std::vector<bool> answers;
    fresh->RewardADRequest(Enum_AD_Type::etc, [&](bool r) { answers.push_back(r); });
    EXPECT_FALSE(fresh->IsReadyRewardAD({}));
    int owner = 0;
    // Starts as true so that a handler never called is told apart from one called with a null
    // sender.
    bool sender = true;
    fresh->ShowInterstitial(Ads::AdEventHandler(
        &owner, "Done", [&](Ads::AbstractAdsMediation* s, const Ads::AdEventArgs&) { sender = s; }));
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(sender);
}

TEST_F(AdFacade, ASecondInitAnswersTheWaitingCallerAndTheOldTimersStop) {
    Drain(AdKind::Rewarded);
    network->ScriptLoads(AdKind::Rewarded, {{LoadOutcome::Fails, 0, 1}});
    ads().IsReadyRewardAD({});  // the old mediation's retry timer starts
    network->SetLoaded(AdKind::Rewarded, true);
    network->ScriptShows(AdKind::Rewarded, {ShowOutcome::Rewarded});
    std::vector<bool> answers;
    ads().RewardADRequest(Enum_AD_Type::etc, [&](bool r) { answers.push_back(r); });
    // The waiting caller gets its false before InitAD returns. It has to be answered here, as the
    // old video's end no longer reaches it.
    ads().InitAD(MEDIATION_TYPE::APPLOVIN_MAX);
    EXPECT_EQ(answers, std::vector<bool>{false});
    Run(5.f);  // the old retry and the old video's end reach nobody
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(max().IsInit);
}

class AdFacadeOffline : public AdFacade {
protected:
    void SetUp() override {
        // Has to be set before the base SetUp, which reads it to decide whether to initialise ads.
        initAds = false;
        AdFacade::SetUp();
    }
};

TEST_F(AdFacadeOffline, StartingOfflineInitialisesOnceWithinASecondOfComingOnline) {
    engine::Reachability::SetReachable(false);
    ads().InitAD(MEDIATION_TYPE::APPLOVIN_MAX);
    Run(5.f);
    EXPECT_FALSE(network->initialized());
    EXPECT_FALSE(max().IsInit);
    engine::Reachability::SetReachable(true);
    Run(1.1f);
    EXPECT_TRUE(max().IsInit);
    EXPECT_EQ(LogCount("once network is changed to online"), 1u);
    // Three more seconds show that the watch for the network ends after the first success and does
    // not initialise again.
    Run(3.f);
    EXPECT_EQ(LogCount("MAX SDK Initialized"), 1u);
}

}  // namespace
}  // namespace services_test
