/*
 * Builds a small lobby in code from which a tester starts levels or an auto-test. Register ties
 * the scene name to Build, which installs the services, makes the widgets and wires the buttons;
 * Start then fetches the shown level unless an unfinished run is there to do so. Pressing Play
 * looks the record up in the level cache and hands it to StartLevel, which chooses a popup by the
 * lives left. Update copies the current run's state into the labels, so while a run exists its
 * status line takes the place of messages from ShowStatus.
 */
#include "debug/tools/LobbySceneAutoTest.h"

#include "data/DataManager.h"
#include "data/defines/EnumSceneNames.h"
#include "data/defines/LocalDay.h"
#include "data/records/GameOptionInfo.h"
#include "data/records/UserStatisticInfo.h"
#include "data/scenes/SceneController.h"
#include "debug/tools/AutoTestPanel.h"
#include "debug/tools/AutoTestRun.h"
#include "debug/tools/DebugUi.h"
#include "debug/tools/TestLevelService.h"
#include "economy/BonusLifePopup.h"
#include "economy/LifeSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Audio.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/BackButtonHandler.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/UILoadingBlocker.h"
#include "level/popups/LevelStartPopup.h"
#include "meta/coverflow/CellPoolService.h"
#include "meta/lobby/MetaGameServices.h"
#include "meta/select/UIEpisodeSelectWindow.h"

namespace {

// The current level as the lobby shows it: never above the server's maximum.
int32_t ShownLevel() {
    // A maximum of 0 or less is taken as no limit. With a maximum of 100, level 120 is shown as
    // 100 and level 80 as it is; with a maximum of 0, level 120 stays 120.
    const int32_t level = DataManager::MyInfo().GetCurrentGameLevel();
    const int32_t max = GameOptionInfo::MaxLevel();
    return max > 0 && level > max ? max : level;
}

}  // namespace

void LobbySceneAutoTest::Register() {
    engine::World::RegisterScene(ToSceneName(EnumSceneNames::_2_Lobby_AutoTest),
                                 [](engine::World&) { Build(); });
}

LobbySceneAutoTest* LobbySceneAutoTest::Find() {
    return engine::World::Current().FindObjectOfType<LobbySceneAutoTest>();
}

LobbySceneAutoTest* LobbySceneAutoTest::Build() {
    MetaGameServices::Install();
    VexaFramework::Popup::PopupLibrary::Build();
    // OnOpenEpisodeSelect instantiates the window from this template, so it has to be registered
    // before the button can be pressed.
    UIEpisodeSelectWindow::RegisterTemplate();
    engine::GameObject* root = DebugUi::Canvas("LobbyAutoTestCanvas", 0);
    VexaFramework::Popup::BuildImage(*root, "Background", "", {0, 0}, {4000, 2000}, {0.22f, 0.25f, 0.30f, 1});
    auto* lobby = root->AddComponent<LobbySceneAutoTest>();
    lobby->windowParent = root;
    DebugUi::Label(*root, "Title", "Auto-test lobby", {0, 380}, {1200, 80}, 52);

    engine::GameObject* left = DebugUi::Panel(*root, "LevelPanel", {-560, 10}, {620, 620});
    lobby->playLevelNo = DebugUi::Label(*left, "PlayLevelNo", "", {0, 250}, {560, 70}, 48);
    lobby->_infoText = DebugUi::Label(*left, "Info", "", {0, 180}, {560, 50}, 30);
    struct Entry {
        const char* name;
        const char* label;
        void (LobbySceneAutoTest::*action)();
        float y;
    };
    const Entry entries[] = {{"PlayButton", "Play", &LobbySceneAutoTest::OnLevelStart, 90},
                             {"EpisodesButton", "Episodes", &LobbySceneAutoTest::OnOpenEpisodeSelect, -20},
                             {"RefillLivesButton", "Refill lives", &LobbySceneAutoTest::RefillLives, -130},
                             {"LobbyButton", "Lobby", &LobbySceneAutoTest::BackToLobby, -240}};
    for (const Entry& entry : entries) {
        engine::Button* button = DebugUi::Button(*left, entry.name, entry.label, {0, entry.y}, {440, 95});
        const auto action = entry.action;
        button->onClick.AddListener(lobby, [lobby, action] { (lobby->*action)(); });
    }
    AutoTestPanel::Build(*root);
    lobby->_statusText = DebugUi::Label(*root, "Status", "", {0, -335}, {1800, 50}, 30);
    lobby->_resultsText =
        DebugUi::Label(*root, "Results", "", {0, -390}, {1800, 70}, 26, engine::TextAnchor::UpperCenter);
    return lobby;
}

// The first three conditions must all hold, and then either of the last two: at level 24 the level
// alone is enough, while at level 23 boughtMove must be 1. Everything it weighs comes in as an
// argument, so it can be tried with made-up values.
bool LobbySceneAutoTest::CanPopUpStartPackPopUp(const UserStatisticInfo& stats, int32_t currentLevel,
                                                int32_t today) {
    return stats.starter_back_last_close_day != today && stats.boughtStartPack != 1 &&
           stats.level_try_all_count_this_session < 2 && (currentLevel > 23 || stats.boughtMove == 1);
}

void LobbySceneAutoTest::Start() {
    BackButtonHandler::Instance()->StartBackButtonEvent();
    if (UILoadingBlocker::HasInstance())
        UILoadingBlocker::Instance()->CloseLoadingBlocker();
    RefreshInfo();
    // A run in progress fetches and starts its own levels.
    if (!AutoTestRun::Current() || AutoTestRun::Current()->finished())
        PrepareLevelData();
    if (LifeSystem* lives = LifeSystem::Instance(); lives && lives->IsInitialised())
        lives->UpdateLifeInfo();
    // Music that is already playing is left alone, so coming back between levels does not start
    // the track again.
    if (DataManager::LocalOption().Option_BGM && !engine::Audio::IsMusicPlaying("BGM_Title"))
        engine::Audio::PlayMusic("BGM_Title", 1.0f, 0.0f);
    CheckStartPackPopUp();
}

void LobbySceneAutoTest::Update() {
    AutoTestRun* run = AutoTestRun::Current();
    if (!run)
        return;
    // The label is written only when its text differs from the run's line. As the comparison is
    // with the label itself, a message from ShowStatus gives way to the run's line at the next
    // update, while statusText goes on answering the message.
    if (engine::Text* status = _statusText.Get(); status && status->text() != run->StatusLine())
        status->set_text(run->StatusLine());
    // The number of results decides whether the text is rebuilt. A new lobby starts from 0, so
    // results gathered before it was entered are listed at its first update.
    if (run->results().size() == _resultsShown)
        return;
    _resultsShown = run->results().size();
    std::string lines;
    // Keeps the last two results: with 5 of them, first is 3 and entries 3 and 4 are shown; with
    // 1, first is 0. The test is needed because size_t is unsigned: 1 - 2 would wrap round to a
    // huge index and nothing would be listed.
    const size_t first = _resultsShown > 2 ? _resultsShown - 2 : 0;
    for (size_t i = first; i < _resultsShown; ++i) lines += run->results()[i].Line() + "\n";
    if (engine::Text* results = _resultsText.Get())
        results->set_text(lines);
}

void LobbySceneAutoTest::RefreshInfo() {
    if (engine::Text* level = playLevelNo.Get())
        level->set_text("Level " + std::to_string(ShownLevel()));
    if (engine::Text* info = _infoText.Get()) {
        const LifeSystem* lives = LifeSystem::Instance();
        info->set_text("Lives " + std::to_string(lives ? lives->CurrentLifeCount() : 0) + "   Coins " +
                       std::to_string(DataManager::MyInfo().GetCoin()));
    }
}

void LobbySceneAutoTest::PrepareLevelData() {
    LoadGameData(ShownLevel());
}

void LobbySceneAutoTest::LoadGameData(int32_t level) {
    // The reply may come after the scene has been left, so the callback holds a weak reference and
    // does nothing once the lobby is gone. It also carries the level asked for, so the message
    // names that one even if the shown level has changed since.
    engine::WeakRef<LobbySceneAutoTest> self(this);
    TestLevelService::Instance()->Fetch(level, [self, level](const TestLevelService::Reply& reply) {
        if (LobbySceneAutoTest* lobby = self.Get())
            lobby->ShowStatus(reply.level ? "Level " + std::to_string(level) + " is ready." : reply.error);
    });
}

void LobbySceneAutoTest::OnLevelStart() {
    const int32_t level = ShownLevel();
    const LevelData* record = DataManager::LevelData().GetLevelData(level);
    // The start is not taken up again when the fetch answers: the reply only changes the status,
    // and the tester has to press Play once more.
    if (!record) {
        ShowStatus("Level " + std::to_string(level) + " has not come from the test level service yet.");
        LoadGameData(level);
        return;
    }
    StartLevel(*record);
}

void LobbySceneAutoTest::StartLevel(const LevelData& record) {
    BackButtonHandler::Instance()->ExecuteAll();
    const LifeSystem* lives = LifeSystem::Instance();
    // Time left on unlimited lives is enough even at a count of 0. A missing life system is
    // treated like having no lives and leads to the bonus-life popup.
    if (lives && (lives->UnlimitedLifeTimeLeft() > 0 || lives->CurrentLifeCount() > 0)) {
        // The level is started directly only when the popup did not open, and the message appears
        // only when both have failed.
        if (!LevelStartPopup::Open(record) && !LevelStartPopup::StartLevel(record))
            ShowStatus("No lives left.");
        return;
    }
    // The record belongs to the caller and the popup's callback runs later, so the callback
    // carries a copy of its own instead of a reference.
    const LevelData copy = record;
    if (!BonusLifePopup::Show([copy] { LevelStartPopup::Open(copy); }))
        ShowStatus("No lives left.");
}

void LobbySceneAutoTest::OnOpenEpisodeSelect() {
    UIEpisodeSelectWindow* window = uiEpisodeSelectWindow.Get();
    // The window is made at the first press and reused afterwards, so its Init runs once. The weak
    // reference is set only after that set-up: a failed attempt leaves it null and the next press
    // tries again, as it does when the window has been destroyed.
    if (!window) {
        engine::GameObject* parent = windowParent.Get();
        engine::GameObject* made = engine::World::Current().Instantiate(
            UIEpisodeSelectWindow::Template, parent ? &parent->transform() : nullptr);
        window = made ? made->GetComponent<UIEpisodeSelectWindow>() : nullptr;
        if (!window) {
            ShowStatus("The episode-select window cannot be made.");
            return;
        }
        CoverFlow::CellPoolService::Instance()->Init();
        window->Init();
        uiEpisodeSelectWindow = window;
    }
    engine::WeakRef<LobbySceneAutoTest> self(this);
    window->OpenEpisodeSelectWindow(DataManager::EpisodeProgress().episodeProgressInfo,
                                    [self](int32_t, int32_t, bool) {
                                        if (LobbySceneAutoTest* lobby = self.Get())
                                            lobby->SwitchEpisode();
                                    });
}

void LobbySceneAutoTest::RefillLives() {
    if (LifeSystem* lives = LifeSystem::Instance(); lives && lives->IsInitialised()) {
        lives->UpdateMaxLife();
        ShowStatus("Lives refilled.");
    }
    RefreshInfo();
}

void LobbySceneAutoTest::BackToLobby() {
    // A run carries on from scene to scene, coming back here between its levels, so it is ended
    // before the tester goes to the ordinary lobby.
    if (AutoTestRun* run = AutoTestRun::Current())
        engine::World::Current().Destroy(run->gameObject());
    VexaFramework::SceneController::SwitchScene(EnumSceneNames::_2_Lobby);
}

void LobbySceneAutoTest::ShowStatus(const std::string& text) {
    _status = text;
    if (engine::Text* status = _statusText.Get())
        status->set_text(text);
}

void LobbySceneAutoTest::CheckStartPackPopUp() {
    // The starter pack has no popup in this game yet; the test lobby says when it would open.
    if (CanPopUpStartPackPopUp(DataManager::UserInfo().statisticInfo,
                               DataManager::MyInfo().GetCurrentGameLevel(), LocalDay::Today()))
        ShowStatus("The starter pack would be offered now.");
}
