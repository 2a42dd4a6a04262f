/*
 * Builds a world for one screen, runs it until its entry has settled, then draws it a frame at a
 * time. The constructor does all the slow work, so a caller can time Frame() alone. Login and
 * lobby go through the game's startup, while the engine's test scene skips it and registers
 * itself. Timers, the random state and the data path are set globally, before the world exists.
 */
#include "bench/BenchScreens.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "app/GameStartup.h"
#include "data/DataManager.h"
#include "data/scenes/SceneController.h"
#include "debug/EngineTestScene.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/io/Assets.h"
#include "engine/io/HttpClient.h"
#include "framework/services/TimeManager.h"

namespace bench {

// Compares against BenchScreenName, so each spelling is kept in one place; a new screen must join
// this list as well as that switch. On failure `out` is left unchanged.
bool ParseBenchScreen(const std::string& name, BenchScreen& out) {
    for (BenchScreen s : {BenchScreen::LOGIN, BenchScreen::ENGINE_TEST_SCENE, BenchScreen::LOBBY})
        if (name == BenchScreenName(s)) {
            out = s;
            return true;
        }
    return false;
}

const char* BenchScreenName(BenchScreen screen) {
    switch (screen) {
        case BenchScreen::LOGIN:
            return "login";
        case BenchScreen::ENGINE_TEST_SCENE:
            return "engine-test";
        case BenchScreen::LOBBY:
            return "lobby";
    }
    return "?";
}

ScreenWorld::ScreenWorld(BenchScreen screen) {
    static int made = 0;
    // The process id separates concurrent runs and the counter separates objects within one
    // process, giving for example nestwell-bench-screen-4321-0, then -1.
    _dataDir = std::filesystem::temp_directory_path() /
               ("nestwell-bench-screen-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
    std::filesystem::remove_all(_dataDir);
    engine::Assets::SetPersistentDataPath(_dataDir);
    VexaFramework::TimeManager::RemoveAll();
    engine::Random::InitState(1);
    _startup = std::make_unique<GameStartup>();
    if (screen != BenchScreen::ENGINE_TEST_SCENE && !_startup->Prepare(Options{}))
        std::exit(1);
    _world = std::make_unique<engine::World>();
    _world->MakeCurrent();
    if (screen != BenchScreen::ENGINE_TEST_SCENE)
        _startup->Install(*_world);
    if (screen == BenchScreen::LOBBY) {
        if (GameStartup::RunUntilScene(*_world, "_2_Lobby", 36000) != 0) {
            std::fprintf(stderr, "bench: the lobby was not reached\n");
            std::exit(1);
        }
        // As a player who has placed the first item: no tutorial over the room.
        DataManager::UserInfo().UpdateTutorialProgress(Enum_TutorialCode::FirstSlot);
        _world->LoadScene("_2_Lobby");
    }
    engine::HeadlessOptions options;
    options.clock = engine::HeadlessClockMode::FreeRunning;
    options.realFonts = false;
    // Created after the lobby's cold start, so this backend draws none of those frames.
    _headless = std::make_unique<engine::HeadlessBackend>(*_world, options);
    if (screen == BenchScreen::LOGIN) {
        _world->LoadScene("_0_Init");
    } else if (screen == BenchScreen::ENGINE_TEST_SCENE) {
        EngineTestScene::Register();
        _world->LoadScene(EngineTestScene::kName);
    }
    // The scene switch, then its entry popups and slide-ins (the room's take about 7 s).
    for (int i = 0; i < 720 || VexaFramework::SceneController::IsSwitching(); ++i) {
        if (i > 36000) {
            std::fprintf(stderr, "bench: the %s screen never settled\n", BenchScreenName(screen));
            std::exit(1);
        }
        Frame();
    }
}

ScreenWorld::~ScreenWorld() {
    // The backend was built on a reference to the world, so it goes first; the startup installed
    // into the world is shut down after it.
    _headless.reset();
    if (_world)
        _world->NotifyApplicationQuit();
    _world.reset();
    _startup->Shutdown();
    VexaFramework::TimeManager::RemoveAll();
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(_dataDir, ec);
}

void ScreenWorld::Frame() {
    _headless->Step(1);
    _world->GetService<engine::HttpClient>()->WaitForActivity(0);
}

}  // namespace bench
