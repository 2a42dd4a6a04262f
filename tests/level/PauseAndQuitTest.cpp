// Pause on the board: when the pause button opens the options, what opening them does to the
// sound settings (nothing counted, the stored settings applied, music and effects apart), what a
// tap changes, and the quit confirmation: confirmed, the loss is reported and the level finishes
// as quit; closed any other way, the level goes on.
#include "LevelFlowFixture.h"
#include "board/turn/InputController.h"
#include "economy/live/ContentsData.h"
#include "economy/partytime/PartyTimeRecord.h"
#include "economy/partytime/PartyTimeServices.h"
#include "engine/io/Audio.h"
#include "engine/io/SilentAudioBackend.h"
#include "engine/ui/Button.h"
#include "level/popups/PopUpExitIngame.h"
#include "level/popups/PopUpOptionIngame.h"
#include "services/AnalyticsService.h"

namespace levelplay {
namespace {

using VexaFramework::Popup::PopupManager;

// A level is played up to its first wait for a move, then paused through the button or a loss of
// focus, and the popups that follow are driven by their own methods. Results are read from the
// stored options, the audio state, the statistics and analytics counts, the scripted server and
// the game state. Current waits for a popup of a given type, so one helper serves both the options
// and the quit popup that opens from them. Playing has to run first, because pausing is refused in
// other states.
class PauseAndQuitTest : public LevelFlowFixture {
protected:
    void SetUp() override {
        LevelFlowFixture::SetUp();
        engine::Audio::Reset();
        // The options are shared by the whole process; the defaults have music and effects on,
        // which the tap test counts on.
        DataManager::LocalOption() = LocalGameOption{};
    }
    void TearDown() override {
        engine::Audio::Reset();
        LevelFlowFixture::TearDown();
    }
    // A failed ASSERT in a helper leaves just the helper, so the calling test goes on and fails at
    // its next check.
    void Playing() {
        Start(Record(PlainRows(), 12, "b1_30"));
        FirstFill();
        ASSERT_TRUE(
            RunUntil([&] { return scene.gameManager->currentState() == IN_GAME_STATE::PLAYING; }, 300));
    }
    // shown is set anew at each step, so it ends as the current popup if that is a T, else null.
    // After 120 steps without an answerable popup it may still return one that is on show but not
    // ready.
    template <class T>
    T* Current() {
        T* shown = nullptr;
        RunUntil(
            [&] {
                shown = dynamic_cast<T*>(PopupManager::Instance()->currentPopup());
                return shown && shown->IsAnswerable();
            },
            120);
        return shown;
    }
    // Null when the pause was refused, since BtnPause itself reports nothing.
    PopUpOptionIngame* Pause() {
        scene.gameManager->BtnPause();
        return Current<PopUpOptionIngame>();
    }
    int32_t Changes() const { return DataManager::StatisticInfo().GetSoundStateChangeCount(); }
    // A button that no longer exists counts as hidden, so checks for a shown button fail instead
    // of reading through null.
    static bool Shown(const engine::WeakRef<engine::GameObject>& button) {
        return button.Get() && button.Get()->activeSelf();
    }
    // Counts over the whole recording, so the expected numbers add up across the taps of a test.
    size_t SoundChecks() const {
        size_t n = 0;
        for (const auto& e : AnalyticsService::Instance()->recorder().events())
            n += e.name == "SESSION_SOUND_CHECK";
        return n;
    }
};

TEST_F(PauseAndQuitTest, PauseOpensOnlyWhileTheLevelWaitsForAMove) {
    Playing();
    struct Case {
        const char* what;
        std::function<void()> set;
    } cases[] = {
        {"a turn is running", [&] { scene.turnComplete->StartTurn(); }},
        {"the level is starting",
         [&] { GameManagerTestAccess::SetState(*scene.gameManager, IN_GAME_STATE::STARTING); }},
        {"the input is locked", [&] { scene.input->ChangeState(INPUT_STATE::LOCK); }},
        {"a tutorial runs", [&] { scene.input->ChangeState(INPUT_STATE::TUTORIAL); }},
        {"an item is chosen", [&] { scene.input->ChangeState(INPUT_STATE::ITEM); }},
    };
    // Each case sets one obstacle, and 40 steps give a wrongly opened popup time to appear.
    for (const Case& c : cases) {
        c.set();
        scene.gameManager->BtnPause();
        Step(40);
        EXPECT_EQ(PopupManager::Instance()->currentPopup(), nullptr) << c.what;
        // All three conditions are put back whichever was set, so no obstacle carries over into
        // the next case.
        scene.turnComplete->EndTurnWithoutSteps();
        GameManagerTestAccess::SetState(*scene.gameManager, IN_GAME_STATE::PLAYING);
        scene.input->ChangeState(INPUT_STATE::DEFAULT);
    }
    // With the obstacles gone the same button works, which shows that the refusals above came from
    // them.
    EXPECT_NE(Pause(), nullptr);
    // Losing focus while the options are open opens nothing more.
    world.NotifyApplicationFocus(false);
    Step(40);
    // The open options popup is the current one and isn't among the stacked ones, so 0 means
    // nothing was opened over it.
    EXPECT_EQ(PopupManager::Instance()->StackedPopups().size(), 0u);
}

TEST_F(PauseAndQuitTest, LosingFocusPausesTheLevel) {
    Playing();
    world.NotifyApplicationFocus(false);
    EXPECT_NE(Current<PopUpOptionIngame>(), nullptr);
}

TEST_F(PauseAndQuitTest, OpeningAppliesTheStoredSettingsWithoutCountingThem) {
    Playing();
    struct Case {
        bool sfx, bgm;
    } cases[] = {{false, true}, {true, false}, {false, false}, {true, true}};
    for (const Case& c : cases) {
        DataManager::LocalOption().Option_SFX = c.sfx;
        DataManager::LocalOption().Option_BGM = c.bgm;
        // Taken after the options are written directly, so the comparison covers the opening
        // alone.
        const int32_t before = Changes();
        PopUpOptionIngame* popup = Pause();
        ASSERT_NE(popup, nullptr);
        const std::string what = "sfx " + std::to_string(c.sfx) + " bgm " + std::to_string(c.bgm);
        EXPECT_EQ(Shown(popup->btnSFXOn), c.sfx) << what;
        EXPECT_EQ(Shown(popup->btnSFXOff), !c.sfx) << what;
        EXPECT_EQ(Shown(popup->btnBGMOn), c.bgm) << what;
        EXPECT_EQ(Shown(popup->btnBGMOff), !c.bgm) << what;
        EXPECT_EQ(engine::Audio::GetCategoryVolume("SFX"), c.sfx ? 100 : 0) << what;
        EXPECT_EQ(engine::Audio::GetCategoryVolume("BGM"), c.bgm ? 100 : 0) << what;
        EXPECT_EQ(engine::Audio::musicEnabled(), c.bgm) << what;
        EXPECT_EQ(Changes(), before) << what;
        EXPECT_EQ(SoundChecks(), 0u) << what;
        popup->Resume();
        // The next case can pause again only when this popup is fully gone.
        ASSERT_TRUE(RunUntil([] { return !PopupManager::Instance()->AreThereActivePopups; }, 120));
    }
}

TEST_F(PauseAndQuitTest, ATapChangesOneSettingAndCountsIt) {
    Playing();
    // The level's track is put on first, so that opening the options with music on has something
    // to leave alone: the count of starts must stay at 1.
    engine::Audio::PlayMusic(PopUpOptionIngame::INGAME_MUSIC);
    // A cast to a reference throws if another backend is installed, so the counts below can't come
    // from the wrong one.
    auto& audio = dynamic_cast<engine::SilentAudioBackend&>(engine::Audio::backend());
    PopUpOptionIngame* popup = Pause();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(audio.Count(engine::AudioEventKind::Music, PopUpOptionIngame::INGAME_MUSIC), 1u)
        << "the music playing is not started again";

    popup->OnToggleBGM();
    EXPECT_FALSE(DataManager::LocalOption().Option_BGM);
    EXPECT_EQ(engine::Audio::currentMusic(), "");
    EXPECT_EQ(engine::Audio::GetCategoryVolume("SFX"), 100) << "music off keeps the sound effects";
    // Stopping everything would also cut running sound effects, so music off must stop the music
    // track alone.
    EXPECT_EQ(audio.Count(engine::AudioEventKind::StopAll), 0u);
    EXPECT_EQ(Changes(), 1);
    EXPECT_EQ(SoundChecks(), 1u);

    popup->OnToggleSFX();
    EXPECT_FALSE(DataManager::LocalOption().Option_SFX);
    EXPECT_EQ(engine::Audio::GetCategoryVolume("SFX"), 0);
    EXPECT_TRUE(Shown(popup->btnSFXOff));
    EXPECT_EQ(Changes(), 2);

    // Music comes back while effects stay off: the three taps change one setting each and make
    // three counts and three events.
    popup->OnToggleBGM();
    EXPECT_EQ(engine::Audio::currentMusic(), PopUpOptionIngame::INGAME_MUSIC);
    EXPECT_EQ(engine::Audio::GetCategoryVolume("SFX"), 0) << "music on leaves the sound effects off";
    EXPECT_EQ(Changes(), 3);
    EXPECT_EQ(SoundChecks(), 3u);
}

TEST_F(PauseAndQuitTest, ConfirmingTheQuitReportsTheLossAndLeavesTheLevel) {
    Playing();
    // One of the 12 moves is used, so the report must say 11 remain and not the level's full
    // number.
    scene.storage->DecreaseMoveCount();
    PopUpOptionIngame* options = Pause();
    ASSERT_NE(options, nullptr);
    options->GameExit();
    PopUpExitIngame* quit = Current<PopUpExitIngame>();
    ASSERT_NE(quit, nullptr);
    EXPECT_FALSE(quit->FXPartyTimeIcon.Get()->activeSelf()) << "no party time, no warning";
    quit->GameExit();
    ScriptedServer::Request* end = WaitFor("/game/end");
    ASSERT_NE(end, nullptr);
    const nlohmann::json body = end->Json();
    EXPECT_EQ(body["game_result"], false);
    EXPECT_EQ(body["earn_coins"], 0);
    EXPECT_EQ(body["remain_moves"], 11);
    EXPECT_EQ(body["remain_items"].size(), 4u);
    // The quit row has to be in the list before the report is built, and it's the last one.
    ASSERT_FALSE(body["bigQuery"].empty());
    EXPECT_EQ(body["bigQuery"].back()["action"], static_cast<int>(BIGQUERY_ACTION::QUIT));
    EXPECT_EQ(store->result, PopUpExitIngame::QUIT_RESULT);
    // The state is already ENDING here, while IsLevelFinish follows after the board's effect; the
    // two are separate moments.
    EXPECT_EQ(scene.gameManager->currentState(), IN_GAME_STATE::ENDING);
    EXPECT_TRUE(RunUntil([&] { return scene.gameManager->IsLevelFinish; }, 600))
        << "the board disappears, then the level finishes";
}

TEST_F(PauseAndQuitTest, ClosingTheQuitPopupOtherwiseKeepsTheLevelRunning) {
    Playing();
    Pause()->GameExit();
    PopUpExitIngame* quit = Current<PopUpExitIngame>();
    ASSERT_NE(quit, nullptr);
    quit->Close();  // the back key and the cancel button close it the same way
    // Two seconds give a stray report time to reach the server before its absence is checked.
    Step(120);
    EXPECT_EQ(server.Find("/game/end"), nullptr);
    EXPECT_EQ(scene.gameManager->currentState(), IN_GAME_STATE::PLAYING);
    EXPECT_FALSE(scene.gameManager->IsLevelFinish);
    // 0 is the untouched value; a quit result kept here would mark a level still being played as
    // left.
    EXPECT_EQ(store->result, 0);
}

TEST_F(PauseAndQuitTest, QuittingAStreakWarnsAndKeepsTheStepLostForTheNextStart) {
    PartyTimeServices::Install();
    DataManager::UserInfo().myInfo.current_game_level = 31;
    ContentsData* live = ContentsData::Instance();
    // emplace returns the object held inside the optional, and the checks at the end read that
    // same object. It's filled before the level starts, with a streak step of 2 and 600 of time
    // left.
    PartyTimeRecord::Init(live->PartyTimeDataOnLogin.emplace(VexaFramework::Network::NetPartyTimeDataOnLogin{
        .code = 100, .oneClearStep = 2, .oneClearReainTime = 600}));
    Playing();
    PopUpOptionIngame* options = Pause();
    ASSERT_NE(options, nullptr);
    options->GameExit();
    PopUpExitIngame* quit = Current<PopUpExitIngame>();
    ASSERT_NE(quit, nullptr);
    // The icon isn't checked at once; two steps let the popup update it.
    Step(2);
    EXPECT_TRUE(quit->FXPartyTimeIcon.Get()->activeSelf()) << "a streak of 2 is lost by quitting";
    quit->GameExit();
    ASSERT_NE(WaitFor("/game/end"), nullptr);
    // Quitting sets the step from 2 to 0 and keeps the lost 2 apart, so the next start can still
    // tell what was lost.
    EXPECT_EQ(live->PartyTimeDataOnLogin->oneClearStep, 0);
    EXPECT_EQ(live->PartyTimeDataOnLogin->LastStepJustBeforeLoss, 2);
    // ContentsData and the timer outlive the test. Left in place they would give later tests a
    // running party time, and the quit test above expects none.
    live->PartyTimeDataOnLogin.reset();
    VexaFramework::TimeManager::Remove(PartyTimeRecord::RemainTimeKey);
}

}  // namespace
}  // namespace levelplay
