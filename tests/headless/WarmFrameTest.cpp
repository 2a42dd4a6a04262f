// Warm frames of the game's screens keep nothing they allocate: the login screen waiting for its
// start button, the lobby of a player past its tutorial, a level waiting for a move, and the
// engine's test scene, each drawn into the headless display list. What the heap holds after a
// few thousand such frames is what it held before them, in every build (under the sanitizers the
// sanitizer's allocator is asked).
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/GameStartup.h"
#include "board/content/BlockContent.h"
#include "data/DataManager.h"
#include "data/records/LevelData.h"
#include "data/scenes/SceneController.h"
#include "debug/EngineTestScene.h"
#include "debug/LevelRunner.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/io/Assets.h"
#include "engine/io/HttpClient.h"
#include "engine/render/RenderSystem.h"
#include "framework/services/Singleton.h"
#include "framework/services/TimeManager.h"
#include "tests/support/GameStartFixture.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's runtime exports its heap count; the compiler's own headers may not declare it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Bytes the program's heap holds now, over every thread's arena.
int64_t HeapBytesInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 m = mallinfo2();
    return static_cast<int64_t>(m.uordblks + m.hblkhd);
#endif
}

// A level with obstacles, covers and special blocks.
constexpr const char* kLevelFile = "level_0014.json";

constexpr int64_t kSettlingBytes = 2048;

enum class Screen : int32_t { LOGIN = 0, LOBBY = 1, LEVEL = 2, ENGINE_TEST_SCENE = 3 };

struct WarmCase {
    const char* name;
    Screen screen;
    const char* scene;  // the scene showing while the frames are watched
};

class WarmFrameTest : public testsupport::GameStartFixture, public ::testing::WithParamInterface<WarmCase> {
protected:
    WarmFrameTest() : GameStartFixture(testsupport::GameStart::THIS_PROCESS) {}

    void TearDown() override {
        _runner = nullptr;
        _headless.reset();
        if (_world)
            _world->NotifyApplicationQuit();
        _world.reset();
        _startup.Shutdown();
        VexaFramework::TimeManager::RemoveAll();
        GameStartFixture::TearDown();
    }

    // The screen reached and settled, drawn on the free-running clock from here on.
    void Reach(Screen screen) {
        engine::Random::InitState(1);
        // Each case is a new run of the game in this process, whatever the case before it quit.
        SingletonQuitFlags::ClearAll();
        if (screen == Screen::LOGIN || screen == Screen::LOBBY) {
            Options options;
            options.server = server.BaseUrl();
            ASSERT_TRUE(_startup.Prepare(options));
        }
        _world = std::make_unique<engine::World>();
        _world->MakeCurrent();
        if (screen == Screen::LOBBY) {
            _startup.Install(*_world);
            ASSERT_EQ(GameStartup::RunUntilScene(*_world, "_2_Lobby", 36000), 0);
            // Come back as a player who has placed the first item: no tutorial over the room.
            DataManager::UserInfo().UpdateTutorialProgress(Enum_TutorialCode::FirstSlot);
            _world->LoadScene("_2_Lobby");
        }
        engine::HeadlessOptions options;
        options.clock = engine::HeadlessClockMode::FreeRunning;
        options.realFonts = false;
        _headless = std::make_unique<engine::HeadlessBackend>(*_world, options);
        switch (screen) {
            case Screen::LOGIN:
                _startup.Install(*_world);
                _world->LoadScene("_0_Init");
                break;
            case Screen::LEVEL: {
                static const BlockContent content = BlockContent::LoadShipped();
                LevelRunSettings settings;
                settings.level = LevelData::LoadFromFile(
                    std::filesystem::path(engine::Assets::ContentPath()) / "levels" / kLevelFile);
                settings.content = &content;
                settings.message = false;
                settings.output = [](const std::string&) {};
                settings.interactive = true;  // waits for a move instead of going idle
                _runner = LevelRunner::Create(std::move(settings));
                break;
            }
            case Screen::ENGINE_TEST_SCENE:
                EngineTestScene::Register();
                _world->LoadScene(EngineTestScene::kName);
                break;
            case Screen::LOBBY:
                break;
        }
        // Entry popups, slide-ins and the first downloads settle within this much game time.
        auto http = _world->GetService<engine::HttpClient>();
        for (int i = 0; i < 1200 || VexaFramework::SceneController::IsSwitching(); ++i) {
            _headless->Step(1);
            http->WaitForActivity(0);
            ASSERT_LT(i, 36000) << "the scene never settled";
        }
    }

    engine::World& world() { return *_world; }
    void Step(int frames) {
        auto http = _world->GetService<engine::HttpClient>();
        for (int i = 0; i < frames; ++i) {
            _headless->Step(1);
            http->WaitForActivity(0);
        }
    }

private:
    GameStartup _startup;
    std::unique_ptr<engine::World> _world;
    std::unique_ptr<engine::HeadlessBackend> _headless;
    LevelRunner* _runner = nullptr;
};

TEST_P(WarmFrameTest, WarmFramesKeepNothingTheyAllocate) {
    Reach(GetParam().screen);
    if (HasFatalFailure())
        return;
    const std::string scene = world().activeSceneName();
    EXPECT_EQ(scene, GetParam().scene);
    const int64_t rendered = world().GetService<engine::RenderSystem>()->framesRendered();
    // Warm: pools, lists and caches at their working size. What a warm frame would keep shows as
    // thousands of bytes over the frames watched; tables and queues that settle at their size
    // move the count by a few hundred either way.
    Step(3000);
    const int64_t before = HeapBytesInUse();
    Step(3000);
    const int64_t kept = HeapBytesInUse() - before;
    EXPECT_EQ(world().activeSceneName(), scene) << "the screen changed while it was watched";
    EXPECT_GE(world().GetService<engine::RenderSystem>()->framesRendered() - rendered, 6000)
        << "every frame is drawn";
    EXPECT_LE(kept, kSettlingBytes) << GetParam().name << ": 3000 warm frames kept " << kept << " bytes";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WarmFrameTest,
    ::testing::Values(WarmCase{"login", Screen::LOGIN, "_1_Login"},
                      WarmCase{"lobby", Screen::LOBBY, "_2_Lobby"},
                      WarmCase{"level", Screen::LEVEL, ""},  // the runner builds the board scene unnamed
                      WarmCase{"engine_test_scene", Screen::ENGINE_TEST_SCENE, "engine-test"}),
    [](const ::testing::TestParamInfo<WarmCase>& info) { return info.param.name; });

}  // namespace
