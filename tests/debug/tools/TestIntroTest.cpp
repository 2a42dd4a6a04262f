// The test lobby, in the game started against a local server: a chosen level is asked of the test
// level service and the board scene opens only once its record has come, with that record as the
// level to play and the cheat panel on it; a level the service does not have keeps the test
// lobby, with the reason.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/GameStartup.h"
#include "data/defines/EnumSceneNames.h"
#include "data/scenes/SceneController.h"
#include "debug/tools/DebugTools.h"
#include "debug/tools/IngameCheat.h"
#include "debug/tools/TestIntro.h"
#include "debug/tools/TestLevelService.h"
#include "engine/core/World.h"
#include "engine/io/HttpClient.h"
#include "engine/ui/Text.h"
#include "level/flow/IngameScene.h"
#include "level/flow/NestwellGlobalDataStorage.h"
#include "tests/support/GameStartFixture.h"

namespace {

class TestIntroTest : public testsupport::GameStartFixture {
protected:
    TestIntroTest() : GameStartFixture(testsupport::GameStart::THIS_PROCESS) {}

    // Runs frames until `done` holds (false when it never does).
    bool RunUntil(engine::World& world, const std::function<bool()>& done, int frames = 6000) {
        auto http = world.GetService<engine::HttpClient>();
        for (int i = 0; i < frames; ++i) {
            if (done())
                return true;
            world.StepFrame(1.0 / 60.0);
            http->WaitForActivity(1);
        }
        return done();
    }
};

TEST_F(TestIntroTest, OpensTheBoardOnlyOnceTheRecordHasCome) {
    Options options;
    options.server = server.BaseUrl();
    GameStartup startup;
    ASSERT_TRUE(startup.Prepare(options));
    DebugTools tools;
    DebugTools::RegisterScenes();
    IngameScene::Register(DebugTools::BoardTools({}));
    engine::World world;
    startup.Install(world);
    ASSERT_TRUE(tools.Install(world));
    ASSERT_EQ(GameStartup::RunUntilScene(world, "_2_Lobby", 36000), 0);
    world.LoadScene(TestIntro::kSceneName);
    TestIntro* intro = nullptr;
    ASSERT_TRUE(RunUntil(world, [&] { return (intro = world.FindObjectOfType<TestIntro>()) != nullptr; }));
    world.StepFrame(1.0 / 60.0);
    EXPECT_EQ(intro->txtLoading->text(), "대기");

    // A level the service does not have: the test lobby stays, and says why.
    const int32_t sentBefore = TestLevelService::Instance()->requestsSent();
    intro->LoadGameData(99999);
    EXPECT_EQ(intro->txtLoading->text(), "로딩중");
    ASSERT_TRUE(RunUntil(world, [&] { return intro->txtLoading->text() != "로딩중"; }));
    EXPECT_EQ(TestLevelService::Instance()->requestsSent(), sentBefore + 1);
    EXPECT_NE(intro->txtLoading->text().find("99999"), std::string::npos) << intro->txtLoading->text();
    EXPECT_EQ(world.activeSceneName(), TestIntro::kSceneName);

    // Level 4: nothing switches before the answer; the board scene plays level 4 after it.
    NestwellGlobalDataStorage::Instance()->loadLevelData = {};
    const int32_t answersBefore = TestLevelService::Instance()->answersReceived();
    intro->LoadGameData(4);
    world.StepFrame(1.0 / 60.0);
    // The service on loopback may answer within that frame; only a switch without its answer is
    // wrong.
    if (TestLevelService::Instance()->answersReceived() == answersBefore) {
        EXPECT_EQ(world.activeSceneName(), TestIntro::kSceneName);
        EXPECT_FALSE(VexaFramework::SceneController::IsSwitching());
    }
    ASSERT_TRUE(RunUntil(world, [&] {
        return world.activeSceneName() == ToSceneName(EnumSceneNames::Ingame_LandScape) &&
               !world.sceneLoading();
    }));
    EXPECT_EQ(NestwellGlobalDataStorage::Instance()->loadLevelData.gid, 4);
    // The level has the testers' cheat panel.
    EXPECT_NE(world.FindObjectOfType<IngameCheat>(true), nullptr);
    world.NotifyApplicationQuit();
}

}  // namespace
