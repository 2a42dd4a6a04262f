// The lobby's entry (the episode report, the interstitial and what waits for it, the first-lobby
// flag), the start button's roads and the reward-video jewel button.
#include "LobbyWorld.h"
#include "data/bundles/AssetBundleDataManager.h"
#include "level/popups/PlainLevelPopup.h"
#include "meta/lobby/InitialPopUpSequenceController.h"
#include "meta/popups/PopUpNewEpisodeAlert.h"
#include "meta/select/UICareerEpisodeCoverFlowController.h"
#include "meta/select/UIEpisodeDataContainer.h"
#include "meta/select/UIEpisodeSelectWindow.h"
#include "meta/tutorial/TutorialManager.h"

namespace lobby_test {
namespace {

using testsupport::ScriptedServer;

class LobbySceneTest : public LobbyWorld {
protected:
    // The controller is looked up on each call and not stored, because tests enter the lobby
    // repeatedly and a pointer from an earlier visit would be stale.
    InitialPopUpSequenceController* Sequence() {
        return world.FindObjectOfType<InitialPopUpSequenceController>();
    }
    // Adds to the list without looking for an existing record of the same level. A test that needs
    // the level to be missing has to clear the list first.
    void AddLevelRecord(int32_t gid, bool hard = false) {
        LevelData record;
        record.gid = gid;
        record.goal_data = "b1_10";
        record.isHardLevel = hard;
        DataManager::LevelData().levelDataList.push_back(record);
    }
    // Adds one active ad row with the given number of views. The id 7 must come back in the reward
    // request, and the reward of 5 matches the jewels in the scripted reply.
    void AddLobbyRewardRow(int32_t viewLimit) {
        ADSpec row;
        row.aid = 7;
        row.ad_activation = 1;
        row.view_limit = viewLimit;
        row.shown_to_payer = 1;
        row.reward_num = 5;
        DataManager::GameInfo().adList.push_back(row);
    }
};

TEST_F(LobbySceneTest, EntryReportsTheEpisodeOfTheEnteredKindOnItsPath) {
    struct Case {
        EPISODE_TYPE type;
        int32_t code;
        const char* path;
    } cases[] = {{EPISODE_TYPE::CAREER, 10012, "/episode/move"},
                 {EPISODE_TYPE::SPECIAL, 20011, "/episode_special/move"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The requests of the previous row are dropped, so a report that is found must come from
        // this entry. The entered kind is set before the lobby loads because the report is part of
        // the entry itself.
        server.requests.clear();
        DataManager::SpecialEpisodeProgress().currentEpisodeCode = 20011;
        DataManager::SetCurrentEnteredEpisodeType(c.type);
        LobbyScene* lobby = EnterLobby();
        ASSERT_NE(lobby, nullptr);
        Step(3);
        ScriptedServer::Request* report = server.Find(c.path);
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(report->Json()["episodeCode"], c.code);
        EXPECT_EQ(lobby->displayedEpisodeCode(), c.code);
        EXPECT_EQ(DataManager::CurrentEnteredEpisodeType(), c.type);
    }
}

TEST_F(LobbySceneTest, TheFirstEpisodeShownForAMissingBundleIsNeverReported) {
    // The fallback is the episode put on display, 10011, while the player stands at 10012. Keeping
    // the two apart lets the test see that showing one episode doesn't change or report the other.
    AssetBundleManager::AssetBundleDataManager::Instance()->displayEpisodeFallback = 10011;
    LobbyScene* lobby = EnterLobby();
    ASSERT_NE(lobby, nullptr);
    // Two frames more than the report needed in the test above, so a count of zero means it was
    // held back and is not just late.
    Step(5);
    EXPECT_TRUE(lobby->isDisplayFallback());
    EXPECT_EQ(lobby->displayedEpisodeCode(), 10011);
    EXPECT_EQ(Count("/episode/move"), 0u);
    EXPECT_EQ(DataManager::EpisodeProgress().currentEpisodeCode, 10012) << "the player's episode stays";
    // The manager is reached through a shared instance, so the fallback is cleared to keep it from
    // changing what a later lobby displays.
    AssetBundleManager::AssetBundleDataManager::Instance()->displayEpisodeFallback.reset();
}

TEST_F(LobbySceneTest, WithNoInterstitialDueTheEntryPopupsAndTheFirstLobbyCheckRunAtOnce) {
    DataManager::SetIsFirstLobbyOnThisSession(true);
    // The flag is checked right after the entry, with no extra frames. The entry popups must
    // therefore have run already, and not be waiting for an ad that isn't due.
    ASSERT_NE(EnterLobby(), nullptr);
    EXPECT_FALSE(DataManager::IsFirstLobbyOnThisSession());
    EXPECT_EQ(ads->showRequests(platform::AdKind::Interstitial), 0);
    EXPECT_EQ(Count("/ad/view"), 0u);
    EXPECT_FALSE(Sequence()->IsRunning());
}

TEST_F(LobbySceneTest, AFinishedRoomAsksBeforeTheFirstLobbyOpensTheNewEpisode) {
    struct Case {
        const char* what;
        bool finished;
        bool go;
        const char* popup;  // what the first lobby shows
        bool windowOpens;
    } cases[] = {{"a finished room, go", true, true, "PopUpNewEpisodeAlert", true},
                 {"a finished room, closed", true, false, "PopUpNewEpisodeAlert", false},
                 {"a room still to decorate", false, false, "", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EpisodeProgressContainer& career = DataManager::EpisodeProgress();
        // The progress is written again for every row, because a row that goes on to the new
        // episode may leave it changed.
        career.currentEpisodeCode = 10012;
        career.lastEpisodeCode = 10021;
        EpisodeProgressInfo* room = career.GetEpisodeInfo(10012);
        ASSERT_NE(room, nullptr);
        // A slot with -1 has nothing chosen yet, which makes the room unfinished. A finished room
        // has all three slots chosen and its epilogue played, and only that state brings up the
        // question.
        room->selectedSlotItems = {1, 2, c.finished ? 1 : -1};
        room->isProloguePlayed = true;
        room->isEpiloguePlayed = c.finished;
        DataManager::SetIsFirstLobbyOnThisSession(true);
        LobbyScene* lobby = EnterLobby();
        ASSERT_NE(lobby, nullptr);
        Run(0.2f);
        EXPECT_EQ(CurrentName(), c.popup);
        // The unfinished room shows no alert, so its row skips this block and expects the window
        // to be open already.
        if (auto* alert = dynamic_cast<PopUpNewEpisodeAlert*>(Current())) {
            // The alert is given the whole drop and a little more before it is answered.
            Run(LobbyDropInAlert::DropDuration + 0.1f);
            if (c.go)
                alert->GoNewEpisode();
            else
                alert->Close();
            Run(1.0f);
        }
        UIEpisodeSelectWindow* window = lobby->context().careerEpisodeWindow->uiEpisodeSelectWindow.Get();
        // A window that was never created counts as closed, which lets the row that closes the
        // alert pass without one.
        EXPECT_EQ(window && window->IsOpen(), c.windowOpens);
        VexaFramework::Popup::PopupManager::Instance()->ClearAll();
    }
}

TEST_F(LobbySceneTest, ADueInterstitialPlaysFirstAndIsReportedWhenItWasShown) {
    store->canShowInterstitialAD = true;
    // Starting at 2 makes this interstitial the third, the one that also forces the starter pack
    // popup. Both the count and the flag change when the ad is requested, before it has finished.
    store->interstitialShowCount = 2;
    ads->SetLoaded(platform::AdKind::Interstitial, true);
    DataManager::SetIsFirstLobbyOnThisSession(true);
    ASSERT_NE(EnterLobby(), nullptr);
    EXPECT_EQ(ads->showRequests(platform::AdKind::Interstitial), 1);
    EXPECT_EQ(store->interstitialShowCount, 3);
    EXPECT_TRUE(DataManager::StatisticInfo().forceOpenStarterPackPopup) << "every third interstitial";
    // The ad needs time to play and close. Only after that may the entry clear the first-lobby
    // flag and the view be reported to the server.
    Run(2.0f);
    EXPECT_FALSE(DataManager::IsFirstLobbyOnThisSession()) << "the entry went on after the ad";
    ScriptedServer::Request* view = server.Find("/ad/view");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Json()["aid"], 4);
    EXPECT_EQ(store->interstitial_ads, 1);
    EXPECT_TRUE(store->canShowInterstitialAD) << "the lobby does not clear it; the level start does";
}

TEST_F(LobbySceneTest, OfflineNoInterstitialPlaysAndTheEntryGoesOn) {
    store->canShowInterstitialAD = true;
    ads->SetLoaded(platform::AdKind::Interstitial, true);
    // The ad is due and loaded just as in the test above, so the missing connection is the only
    // thing that can stop it. The show count stays at 0, and the entry must go on by itself since
    // no ad will end and wake it.
    engine::Reachability::SetReachable(false);
    DataManager::SetIsFirstLobbyOnThisSession(true);
    ASSERT_NE(EnterLobby(), nullptr);
    EXPECT_EQ(ads->showRequests(platform::AdKind::Interstitial), 0);
    EXPECT_EQ(store->interstitialShowCount, 0);
    EXPECT_FALSE(DataManager::IsFirstLobbyOnThisSession());
}

// The sale shows when the tries are a multiple of the interval: 6 with 3 does, 7 with 3 leaves 1
// and doesn't. An interval of 0 switches it off and must not be divided by, and 0 tries don't
// count even though 0 is a multiple of 3.
TEST_F(LobbySceneTest, TheSaleShowsOnEveryNthLevelTryOfTheSession) {
    struct Case {
        int32_t tries, every;
        bool shown;
    } cases[] = {{6, 3, true}, {7, 3, false}, {6, 0, false}, {0, 3, false}};
    LobbyScene* lobby = EnterLobby();
    ASSERT_NE(lobby, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tries) + " tries, every " + std::to_string(c.every));
        Sequence()->features.IsAbleToShowSale = [] { return true; };
        Sequence()->features.GetSalePlayCount = [c] { return c.every; };
        DataManager::StatisticInfo().level_try_all_count_this_session = c.tries;
        lobby->CheckSalePopup();
        Run(1.0f);
        EXPECT_EQ(CurrentName() == "PopupSale", c.shown);
        VexaFramework::Popup::PopupManager::Instance()->ClearAll();
    }
}

TEST_F(LobbySceneTest, TheStartButtonTakesTheRoadOfThePlayersState) {
    struct Case {
        const char* name;
        int32_t level;
        int32_t lives;
        bool bonusUsed;
        bool record;
        bool online;
        const char* popup;
    } cases[] = {
        {"every level cleared", 1001, 3, false, true, true, "PopUpMaxLevelAlert"},
        {"no lives, free refill left", 5, 0, false, true, true, "BonusLifePopup"},
        {"no lives, free refill used", 5, 0, true, true, true, "BuyLifePopup"},
        {"a life and the record", 5, 3, false, true, true, "LevelStartPopup"},
        {"no record offline", 5, 3, false, false, false, "PopUpConnectionLost"},
        {"no record online", 5, 3, false, false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LobbyScene* lobby = EnterLobby();
        ASSERT_NE(lobby, nullptr);
        // Cleared after the entry, so the lobby's own messages don't count and the one request
        // expected below can only come from the start button.
        server.requests.clear();
        DataManager::UserInfo().myInfo.current_game_level = c.level;
        DataManager::UserInfo().lifeData.life_count = c.lives;
        DataManager::LevelData().levelDataList.clear();
        if (c.record)
            AddLevelRecord(c.level);
        // A missing key means the free refill is still there. It is deleted explicitly because the
        // row before may have set it.
        if (c.bonusUsed)
            engine::Preferences::Shared().SetInt("BonusLifeKey", 1);
        else
            engine::Preferences::Shared().DeleteKey("BonusLifeKey");
        // The connection changes only after the lobby has been entered, so the entry always runs
        // online. It is restored at the end of the row for the same reason.
        engine::Reachability::SetReachable(c.online);
        lobby->OnLevelStart();
        Run(1.0f);
        EXPECT_EQ(CurrentName(), c.popup);
        // With a connection, the missing level brings up no popup, so the request is the only sign
        // that the press did anything.
        if (!c.record && c.online) {
            EXPECT_EQ(Count("/game/get_new_game_data"), 1u) << "the missing level is asked for";
        }
        engine::Reachability::SetReachable(true);
        VexaFramework::Popup::PopupManager::Instance()->ClearAll();
    }
}

TEST_F(LobbySceneTest, LivesFromTheBonusPopupGoStraightOnToTheLevelStart) {
    LobbyScene* lobby = EnterLobby();
    ASSERT_NE(lobby, nullptr);
    // The record has to be there, or the road would ask the server for the level instead of
    // reaching the level start popup.
    AddLevelRecord(5);
    DataManager::UserInfo().lifeData.life_count = 0;
    lobby->OnLevelStart();
    Run(1.0f);
    ASSERT_EQ(CurrentName(), "BonusLifePopup");
    // The lives arrive while the popup is still open. Closing it must look at the lives again and
    // carry on, with no second press of the start button.
    LifeSystem::Instance()->AddLife(5);
    CloseCurrent();
    EXPECT_EQ(CurrentName(), "LevelStartPopup");
}

TEST_F(LobbySceneTest, AWatchedLobbyVideoGrantsTheRepliedJewelsAndUsesADailyView) {
    struct Case {
        const char* name;
        bool granted;
        int32_t cash;
    } cases[] = {{"granted", true, 65}, {"refused", false, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataManager::GameInfo().adList.clear();
        AddLobbyRewardRow(1);
        // The statistics start empty, so the one view left after the entry can only come from the
        // view limit of the row just added.
        DataManager::StatisticInfo() = UserStatisticInfo{};
        DataManager::UserInfo().myInfo.cash = 60;
        LobbyScene* lobby = EnterLobby();
        ASSERT_NE(lobby, nullptr);
        ASSERT_EQ(DataManager::StatisticInfo().lobbyRewardADWatchCount, 1);
        ads->SetLoaded(platform::AdKind::Rewarded, true);
        ads->ScriptShows(platform::AdKind::Rewarded, {platform::ShowOutcome::Rewarded});
        // Messages left from the entry are answered first, before the click starts the ad.
        AnswerPending();
        lobby->OnRewardAdJewelButtonClick();
        ScriptedServer::Request* reward = nullptr;
        // The ad takes an unknown number of frames, so the loop steps until the reward request
        // appears and gives up after 240, which the check below then reports.
        for (int i = 0; i < 240 && !(reward = server.Find("/ad/get_reward_new")); ++i) Step();
        ASSERT_NE(reward, nullptr);
        EXPECT_EQ(reward->Json()["aid"], 7);
        server.Answer(*reward,
                      c.granted ? ScriptedServer::Ok({{"reward_count", 5}}) : ScriptedServer::Refusal());
        Step(3);
        EXPECT_EQ(DataManager::MyInfo().GetCash(), c.cash);
        // The view is used up even when the server refuses the reward: the jewels stay at 60, but
        // the count still drops to 0.
        EXPECT_EQ(DataManager::StatisticInfo().lobbyRewardADWatchCount, 0);
        // The fallback of -1 tells a stored 0 apart from a value that was never saved.
        EXPECT_EQ(engine::Preferences::Shared().GetInt("lobbyRewardADWatchCount", -1), 0);
        // Without this the saved 0 would still be there in the next row, which expects its entry
        // to find one view.
        engine::Preferences::Shared().DeleteAll();
    }
}

TEST_F(LobbySceneTest, EveryVisitOfTheLobbyStartsFromANewContext) {
    // A level stands between two visits as any other scene does.
    engine::World::RegisterScene("LobbySceneTest_Elsewhere", [](engine::World&) {});
    for (bool throughAnotherScene : {false, true}) {
        SCOPED_TRACE(throughAnotherScene ? "through another scene" : "straight back");
        LobbyScene* first = EnterLobby();
        ASSERT_NE(first, nullptr);
        // A weak pointer watches the context without keeping it alive. A shared one held here
        // would itself stop the context from expiring.
        std::weak_ptr<LobbyContext> firstContext = first->context().room->lobby.share();
        ASSERT_EQ(LobbyContext::Current(), firstContext.lock().get());
        if (throughAnotherScene) {
            world.LoadScene("LobbySceneTest_Elsewhere");
            Step(2);
            // With the lobby gone, the current context and the tutorial must both read as null and
            // not point at objects of the unloaded scene.
            EXPECT_EQ(LobbyContext::Current(), nullptr);
            EXPECT_EQ(TutorialManager::Instance(), nullptr) << "no lobby tutorial outside the lobby";
        }
        LobbyScene* second = EnterLobby();
        ASSERT_NE(second, nullptr);
        // Expiry is checked instead of comparing addresses, because a new context may be given the
        // memory the old one had. From here on the first lobby pointer must not be used.
        EXPECT_TRUE(firstContext.expired()) << "the first visit's context went with its scene";
        LobbyContext& lobby = second->context();
        EXPECT_EQ(LobbyContext::Current(), &lobby);
        ASSERT_NE(lobby.tutorial.Get(), nullptr);
        EXPECT_EQ(TutorialManager::Instance(), lobby.tutorial.Get());
        EXPECT_EQ(lobby.room->lobby.share().get(), &lobby) << "the new room was handed the new context";
    }
}

}  // namespace
}  // namespace lobby_test
