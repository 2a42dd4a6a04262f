// The reward-video wait popup answers its caller once, after closing, exactly as a direct
// request would: the video's result, false after a cancel, and false offline.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ServicesWorld.h"
#include "engine/io/Reachability.h"
#include "engine/ui/Button.h"
#include "services/AppLovinMaxMediation.h"
#include "services/RewardADOffer.h"
#include "services/UILobbyShowRewardButton.h"
#include "services/UserADLimitInfo.h"

namespace services_test {
namespace {

using platform::AdKind;
using platform::LoadOutcome;
using platform::ShowOutcome;

// Adds two views to the shared world: which wait popup is on screen, and which wait events have
// been recorded. The tests compare both with the answers their callback collects.
class RewardADWait : public ServicesWorld {
protected:
    // The cast gives null both when no popup is open and when the current popup is of another
    // type, so a null here means only that no wait popup is current.
    PopupRewardADWait* Current() {
        return dynamic_cast<PopupRewardADWait*>(
            VexaFramework::Popup::PopupManager::Instance()->currentPopup());
    }
    // Keeps the names that begin with REWARD_AD_ and contain WAIT. REWARD_AD_CANCEL_WAIT passes,
    // while REWARD_AD_WATCHING_STARTED and REWARD_AD_LOAD_FAILED drop out, so the playback events
    // do not disturb the comparison.
    std::vector<std::string> WaitSteps() {
        std::vector<std::string> out;
        for (const std::string& n : Names())
            if (n.rfind("REWARD_AD_", 0) == 0 && n.find("WAIT") != std::string::npos)
                out.push_back(n);
        return out;
    }
};

// One world serves all the cases in turn, so each round sets the loaded state, the scripts and the
// connection anew before it opens the popup.
TEST_F(RewardADWait, AnswersItsCallerOnceAfterClosing) {
    struct Case {
        const char* name;
        bool online;
        bool readyAtOpen;
        float loadsAfter;  // < 0: never loads while the popup waits
        ShowOutcome show;
        bool expected;
        std::vector<std::string> steps;
    };
    // The offline row scripts a rewarded show and still expects false, so its answer can come only
    // from the connection. The three ready rows differ in how the show ends, yet expect the same
    // steps.
    const std::vector<Case> cases = {
        {"offline", false, false, -1, ShowOutcome::Rewarded, false, {}},
        {"ready and rewarded",
         true,
         true,
         -1,
         ShowOutcome::Rewarded,
         true,
         {"REWARD_AD_START_WAIT", "REWARD_AD_WAIT_AND_WATCH_START"}},
        {"ready, closed early",
         true,
         true,
         -1,
         ShowOutcome::NotRewarded,
         false,
         {"REWARD_AD_START_WAIT", "REWARD_AD_WAIT_AND_WATCH_START"}},
        {"ready, failed to display",
         true,
         true,
         -1,
         ShowOutcome::FailedToDisplay,
         false,
         {"REWARD_AD_START_WAIT", "REWARD_AD_WAIT_AND_WATCH_START"}},
        {"loads later and rewarded",
         true,
         false,
         3.f,
         ShowOutcome::Rewarded,
         true,
         {"REWARD_AD_START_WAIT", "REWARD_AD_WAIT_AND_WATCH_START"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // WaitSteps() reads everything recorded so far, so the events of the previous case must go
        // first.
        recorder().Clear();
        network->SetLoaded(AdKind::Rewarded, c.readyAtOpen);
        // With NotReady as the default, a load that is not scripted cannot make the video ready
        // behind the back of the case.
        network->SetDefaultLoad(AdKind::Rewarded, {LoadOutcome::NotReady});
        if (c.loadsAfter >= 0)
            network->ScriptLoads(AdKind::Rewarded, {{LoadOutcome::LoadsLater, c.loadsAfter}});
        network->ScriptShows(AdKind::Rewarded, {c.show});
        engine::Reachability::SetReachable(c.online);
        std::vector<bool> answers;
        PopupRewardADWait::Open(Enum_AD_Type::move3_Popup_Ingame, [&](bool r) { answers.push_back(r); });
        if (c.loadsAfter >= 0) {
            // Stops half a second short of the load. For 3 s that is 2.5 s, or 150 frames, at
            // which point the popup must still be open and its caller unanswered.
            Run(c.loadsAfter - 0.5f);
            EXPECT_TRUE(answers.empty());
            EXPECT_NE(Current(), nullptr) << "still waiting";
            EXPECT_EQ(WaitSteps(), std::vector<std::string>{"REWARD_AD_START_WAIT"});
        }
        // Covers the rest of the wait, the show and the closing. In the late case the clock
        // reaches 5.5 s, well past the load at 3 s.
        Run(3.f);
        // This has to be an ASSERT, because the next line reads answers[0], which an empty vector
        // does not have. A failure here ends the whole test and the remaining cases are not run.
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0], c.expected);
        EXPECT_EQ(Current(), nullptr) << "closed";
        EXPECT_EQ(WaitSteps(), c.steps);
        if (!c.steps.empty()) {
            EXPECT_EQ(Text(Last("REWARD_AD_START_WAIT"), "ACCESSED_BY"), "move3_Popup_Ingame");
        }
        // With the connection back, one more second of frames gives a leftover request or handler
        // the chance to answer again; the count must stay at one.
        engine::Reachability::SetReachable(true);
        Run(1.f);
        EXPECT_EQ(answers.size(), 1u);
    }
}

// The video would load at 3 s and the cancel comes at 1 s, so the load falls due after the popup
// has gone. That order shows whether its handler was really withdrawn.
TEST_F(RewardADWait, CancelAnswersFalseAndALaterLoadPlaysNothing) {
    network->SetLoaded(AdKind::Rewarded, false);
    network->ScriptLoads(AdKind::Rewarded, {{LoadOutcome::LoadsLater, 3.f}});
    std::vector<bool> answers;
    PopupRewardADWait* popup =
        PopupRewardADWait::Open(Enum_AD_Type::Life_Popup, [&](bool r) { answers.push_back(r); });
    ASSERT_NE(popup, nullptr);
    Run(1.f);
    // A cast to a reference throws std::bad_cast when the mediation is of another type, so the
    // test fails here rather than reading the wrong object.
    auto& max = dynamic_cast<Ads::AppLovinMaxMediation&>(*ads().mediation());
    EXPECT_EQ(max.keptLoadCallbacks(), 1u);
    popup->buttons[0]->onClick.Invoke();
    Run(1.f);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(max.keptLoadCallbacks(), 0u) << "the load handler is withdrawn";
    EXPECT_EQ(WaitSteps(), (std::vector<std::string>{"REWARD_AD_START_WAIT", "REWARD_AD_CANCEL_WAIT"}));
    // The show count is taken after the cancel and compared later, so requests from before this
    // point do not matter. The next 3 s carry the clock to 5 s, beyond the scripted load.
    int shows = network->showRequests(AdKind::Rewarded);
    Run(3.f);
    EXPECT_EQ(network->showRequests(AdKind::Rewarded), shows);
    EXPECT_EQ(answers.size(), 1u);
}

// The exception must not leave the popup's closing code: it would end the frame loop inside Run().
// The test looks for the message in the error log and for the popup being gone.
TEST_F(RewardADWait, AHandlerThatThrowsIsLoggedAndThePopupStillCloses) {
    PopupRewardADWait::Open(Enum_AD_Type::x2_Coin, [](bool) { throw std::runtime_error("boom"); });
    Run(3.f);
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(ErrorCount("Error OnPopupClosed : boom"), 1u);
}

TEST_F(RewardADWait, WithoutAPopupLibraryTheCallerHearsFalseAtOnce) {
    // The popup library was built for the world made in SetUp. This fresh world gets no Build()
    // call, so there is none to open from.
    world = std::make_unique<engine::World>();
    std::vector<bool> answers;
    EXPECT_EQ(PopupRewardADWait::Open(Enum_AD_Type::Spin, [&](bool r) { answers.push_back(r); }), nullptr);
    // No frame has run since Open(), so the false must have been delivered inside the call itself.
    EXPECT_EQ(answers, std::vector<bool>{false});
}

}  // namespace
}  // namespace services_test

namespace services_test {
namespace {

// The offer order: ready plays at once, not ready goes through the failed-load event and the
// wait popup, offline answers false with the connection-lost popup.
TEST_F(RewardADWait, OffersPlayAtOnceOrWaitOrRefuseOffline) {
    struct Case {
        const char* name;
        bool online;
        bool ready;
        bool expected;
        std::vector<std::string> events;
    };
    // Names() compares the names alone, which is why REWARD_AD_WATCHING_STARTED can stand both
    // before and after REWARD_AD_WATCHING_COMPLETED. The offline row has a video ready and must
    // still refuse, without any event.
    const std::vector<Case> cases = {
        {"ready",
         true,
         true,
         true,
         {"REWARD_AD_WATCHING_STARTED", "REWARD_AD_WATCHING_COMPLETED", "REWARD_AD_WATCHING_STARTED"}},
        {"not ready, loads",
         true,
         false,
         true,
         {"REWARD_AD_LOAD_FAILED", "REWARD_AD_START_WAIT", "REWARD_AD_WAIT_AND_WATCH_START",
          "REWARD_AD_WATCHING_STARTED", "REWARD_AD_WATCHING_COMPLETED", "REWARD_AD_WATCHING_STARTED"}},
        {"offline", false, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder().Clear();
        network->SetLoaded(AdKind::Rewarded, c.ready);
        // A load after 1 s leaves about 2 s of the 3 s run for the wait popup to play the video
        // and close.
        network->ScriptLoads(AdKind::Rewarded, {{LoadOutcome::LoadsLater, 1.f}});
        engine::Reachability::SetReachable(c.online);
        std::vector<bool> answers;
        RewardADOffer::Request(Enum_AD_Type::Booster_Slide, [&](bool r) { answers.push_back(r); });
        Run(3.f);
        EXPECT_EQ(answers, std::vector<bool>{c.expected});
        EXPECT_EQ(Names(), c.events);
        engine::Reachability::SetReachable(true);
        // Takes down a popup that is still open, such as the connection-lost one, so that it
        // cannot reach into the next round.
        VexaFramework::Popup::PopupManager::Instance()->ClearAll();
    }
}

// The row must be in place before the button's frames run. Its aid ties it to the lobby reward,
// and its reward_num of 15 must come out as the text "15".
TEST_F(RewardADWait, TheLobbyButtonShowsTheRewardOfItsRow) {
    ADSpec row;
    row.aid = static_cast<int32_t>(SPEC_AD_ID::LOBBY_REWARD);
    row.reward_num = 15;
    UserADLimitInfo::Instance()->Init(std::vector<ADSpec>{row});
    engine::GameObject* go = engine::GameObject::Create("LobbyRewardButton");
    auto* text = go->AddComponent<engine::Text>();
    // The text is assigned after AddComponent has returned but before the first frame, so the
    // button can fill it only from then on.
    go->AddComponent<UILobbyShowRewardButton>()->amountText = text;
    Run(0.1f);
    EXPECT_EQ(text->text(), "15");
}

}  // namespace
}  // namespace services_test
