// The lobby's entry popups: their order, one at a time, the once-per-installation party-time
// introduction, the sale suppressing Black Friday, the level threshold, offline, the entry
// effect, a step popup that goes away without reporting its closing, and the season pass's step
// that waits for its season.
#include "LobbyWorld.h"
#include "meta/lobby/InitialPopUpSequenceController.h"

namespace lobby_test {
namespace {

// Runs the lobby's popup sequence with its feature hooks replaced by lambdas, so that each test
// decides which steps have something to show. CheckStart walks the steps and calls the completion
// callback after the last one; a step that shows a popup holds the walk until that popup is gone.
// The tests close popups through the fixture and count completions and hook calls. The lobby must
// be entered first, because the controller is found in its scene.
class InitialPopUpSequenceTest : public LobbyWorld {
protected:
    void SetUp() override {
        LobbyWorld::SetUp();
        ASSERT_NE(EnterLobby(), nullptr);
        sequence = world.FindObjectOfType<InitialPopUpSequenceController>();
        ASSERT_NE(sequence, nullptr);
    }
    // Every feature on: the sale (which sets the Black Friday session mark when it opens), party
    // time, the piggy bank and the cross promotion.
    void AllFeaturesOn() {
        auto& f = sequence->features;
        f.IsAbleToShowSale = [] { return true; };
        f.IsPartyTimeAvailable = [] { return true; };
        f.CanAutoPopUpPiggyBank = [] { return true; };
        f.SaveIsNewMemberCache = [this] { ++piggySaved; };
        // The mark is read through this at the time of the call, so a sale closed earlier in the
        // same run already counts.
        f.IsBlackFridaySessionPopUp = [this] { return blackFridaySession; };
        f.IsCrossPromotionReadyFailLobby = [] { return true; };
        GameOptionInfo::Black_Friday_ON() = true;
        // The test player is at level 5, so the threshold is met and only the session mark can
        // keep Black Friday away.
        GameOptionInfo::Black_Friday_Start_Level() = 5;
    }
    void Start() {
        // The second of running time lets a first popup open before the test looks at it.
        sequence->CheckStart([this] { ++completed; });
        Run(1.0f);
    }
    // Closes each popup the sequence shows, in turn, and answers their names.
    std::vector<std::string> CloseAll() {
        std::vector<std::string> shown;
        // The limit of ten ends the loop even if the sequence keeps showing popups.
        for (int i = 0; i < 10 && Current(); ++i) {
            shown.push_back(CurrentName());
            if (CurrentName() == "PopupSale")
                blackFridaySession = true;
            CloseCurrent();
        }
        return shown;
    }

    InitialPopUpSequenceController* sequence = nullptr;
    int completed = 0;
    int piggySaved = 0;
    bool blackFridaySession = false;
};

TEST_F(InitialPopUpSequenceTest, NothingToShowCompletesInTheSameCall) {
    // Calls CheckStart without running any frames, which proves that the callback comes from
    // inside the call.
    sequence->CheckStart([this] { ++completed; });
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(sequence->IsRunning());
    EXPECT_EQ(Current(), nullptr);
}

TEST_F(InitialPopUpSequenceTest, StepsShowOneAtATimeInOrderAndTheSaleSuppressesBlackFriday) {
    AllFeaturesOn();
    Start();
    EXPECT_EQ(CurrentName(), "PopupSale");
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(
        (std::vector<std::string>{"PopupSale", "PopUpPartyTime", "PopUpPiggyBank", "CrossPromotionPopup"}),
        CloseAll());
    EXPECT_EQ(completed, 1);
    // The piggy bank's save hook runs once when its step is reached; in the offline test it stays
    // at 0 because that step is passed over.
    EXPECT_EQ(piggySaved, 1);
}

TEST_F(InitialPopUpSequenceTest, ThePartyTimeIntroductionShowsOncePerInstallation) {
    sequence->features.IsPartyTimeAvailable = [] { return true; };
    Start();
    EXPECT_EQ((std::vector<std::string>{"PopUpPartyTime"}), CloseAll());
    EXPECT_EQ(engine::Preferences::Shared().GetInt(InitialPopUpSequenceController::PartyTimePopUpKey, 0), 1);
    // The feature is still available on this second run, so it is the stored key, now 1, that
    // keeps the introduction away. The run completes all the same.
    Start();
    EXPECT_EQ(CloseAll(), std::vector<std::string>{});
    EXPECT_EQ(completed, 2);
}

TEST_F(InitialPopUpSequenceTest, BlackFridayNeedsItsStartLevel) {
    GameOptionInfo::Black_Friday_ON() = true;
    GameOptionInfo::Black_Friday_Start_Level() = 6;
    Start();
    EXPECT_EQ(CloseAll(), std::vector<std::string>{}) << "one level below";
    // Reaching the start level is enough: 6 against 6 shows the popup, 5 against 6 does not.
    DataManager::UserInfo().myInfo.current_game_level = 6;
    Start();
    EXPECT_EQ((std::vector<std::string>{"PopUpBlackFriday"}), CloseAll());
    EXPECT_EQ(completed, 2);
}

TEST_F(InitialPopUpSequenceTest, OfflineOnlyThePartyTimeIntroductionMayShow) {
    AllFeaturesOn();
    engine::Reachability::SetReachable(false);
    Start();
    EXPECT_EQ((std::vector<std::string>{"PopUpPartyTime"}), CloseAll());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(piggySaved, 0);
}

TEST_F(InitialPopUpSequenceTest, TheEntryEffectOnTopSkipsTheWholeSequence) {
    AllFeaturesOn();
    VexaFramework::Popup::PopupManager::Instance()->ShowPopup("PopUpEpisodeEnterEffect");
    Run(1.0f);
    sequence->CheckStart([this] { ++completed; });
    Run(1.0f);
    EXPECT_EQ(CurrentName(), "PopUpEpisodeEnterEffect");
    EXPECT_FALSE(sequence->IsRunning());
    CloseCurrent();
    EXPECT_EQ(Current(), nullptr);
    // A skipped sequence never calls its callback, even after the effect closes, so a caller can't
    // count on being called back.
    EXPECT_EQ(completed, 0);
}

TEST_F(InitialPopUpSequenceTest, TheSeasonStepWaitsForTheSeasonsAnswerAndThenForItsStartPopup) {
    // Keeps the season's callback so that the test chooses when the reply arrives; until it is
    // called the step stays open.
    std::function<void(VexaFramework::Popup::PopupBase*)> answer;
    int entries = 0;
    sequence->features.SeasonPassEnterLobby = [&](auto done) {
        ++entries;
        answer = std::move(done);
    };
    Start();
    ASSERT_TRUE(answer);
    EXPECT_EQ(completed, 0) << "the season's reply has not come";
    // The reply came and the check opened the start popup (any popup stands for it here).
    auto* popup = VexaFramework::Popup::PopupManager::Instance()->ShowPopup("PopUpEpisodeEnterEffect");
    ASSERT_NE(popup, nullptr);
    // Passing a popup to the callback makes the step wait for that popup too, so completion needs
    // both the reply and the close.
    answer(popup->GetComponent<VexaFramework::Popup::PopupBase>());
    Run(1.0f);
    EXPECT_EQ(completed, 0) << "the start popup is open";
    CloseCurrent();
    EXPECT_EQ(completed, 1);

    // Behind the episode entry effect the sequence is skipped, but the season's entry still runs.
    VexaFramework::Popup::PopupManager::Instance()->ShowPopup("PopUpEpisodeEnterEffect");
    Run(1.0f);
    sequence->CheckStart([this] { ++completed; });
    EXPECT_EQ(entries, 2);
    EXPECT_FALSE(sequence->IsRunning());
}

TEST_F(InitialPopUpSequenceTest, AStepPopupDestroyedWithoutClosingStillMovesTheSequenceOn) {
    sequence->features.IsAbleToShowSale = [] { return true; };
    sequence->features.IsPartyTimeAvailable = [] { return true; };
    Start();
    ASSERT_EQ(CurrentName(), "PopupSale");
    VexaFramework::Popup::PopupManager::Instance()->ClearAll();  // no closed action runs
    // With no closed action to call it, the sequence has to notice by itself, over the next
    // frames, that its popup is gone.
    Run(1.0f);
    EXPECT_EQ(CurrentName(), "PopUpPartyTime");
    CloseCurrent();
    EXPECT_EQ(completed, 1);
}

TEST_F(InitialPopUpSequenceTest, AStepWhosePopupCannotBeMadeGoesOn) {
    engine::World::RegisterTemplate("PopupSale", [](engine::GameObject&) {});  // makes no popup
    sequence->features.IsAbleToShowSale = [] { return true; };
    sequence->CheckStart([this] { ++completed; });
    // No frames were run, so the step without a popup was passed within the CheckStart call.
    EXPECT_EQ(completed, 1);
}

TEST_F(InitialPopUpSequenceTest, TheLeaguesInvitationIsTheLastStepAndHoldsTheCompletionUntilItCloses) {
    engine::World::RegisterTemplate("PopUpLeagueInfo", BuildLobbyTestPopup<LobbyTestPopup>);
    AllFeaturesOn();
    int entries = 0;
    std::function<bool()> lateShow;
    // The league is handed a function that shows its invitation as this step's popup. The first
    // call answers true and takes the step; a later call answers false, both while the step is
    // open and, through lateShow, after the sequence has ended.
    sequence->features.EnterLeague = [&](std::function<bool()> showInvitation) {
        ++entries;
        EXPECT_TRUE(showInvitation()) << "taken as the step's popup";
        EXPECT_FALSE(showInvitation()) << "once";
        lateShow = showInvitation;
    };
    Start();
    EXPECT_EQ((std::vector<std::string>{"PopupSale", "PopUpPartyTime", "PopUpPiggyBank",
                                        "CrossPromotionPopup", "PopUpLeagueInfo"}),
              CloseAll());
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(lateShow()) << "after its step the league shows its popups itself";
}

TEST_F(InitialPopUpSequenceTest, ALeagueWithNothingToShowGoesStraightOn) {
    int entries = 0;
    // This hook never calls the function it is given, so the step has no popup to wait for and
    // completes in the same call.
    sequence->features.EnterLeague = [&](std::function<bool()>) { ++entries; };
    sequence->CheckStart([this] { ++completed; });
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(completed, 1);
}

}  // namespace
}  // namespace lobby_test
