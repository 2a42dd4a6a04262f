// The game started against the local server up to the lobby: the lives service runs from the
// login answer, the login scene's top bar had its life timer started, and the lobby arrives with
// its own top bar counting and showing the player's record.
#include <gtest/gtest.h>

#include <string>

#include "app/GameStartup.h"
#include "data/DataManager.h"
#include "data/scenes/LoginScene.h"
#include "economy/LifeSystem.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "meta/lobby/UILobbyMain.h"
#include "meta/lobby/UITopUIGroupInfo.h"
#include "tests/support/GameStartFixture.h"

namespace {

// The game in this test's world on the test's data folder, against a local server on port 0.
class LobbyArrivalTest : public testsupport::GameStartFixture {
protected:
    LobbyArrivalTest() : GameStartFixture(testsupport::GameStart::THIS_PROCESS) {}
};

TEST_F(LobbyArrivalTest, TheLivesRunFromTheLoginAndTheLobbysTopBarCountsThem) {
    Options options;
    options.server = server.BaseUrl();
    GameStartup startup;
    ASSERT_TRUE(startup.Prepare(options));
    engine::World world;
    startup.Install(world);
    // Watch the login scene: once it has its answer, the lives and its bar's timer run.
    bool sawLoginBar = false, timerAtLogin = false, livesAtLogin = false;
    const engine::HookId hook = world.AddHook(engine::FramePhase::AfterLateUpdate, [&] {
        LoginScene* login = world.FindObjectOfType<LoginScene>();
        if (!login || !login->loginAnswered || sawLoginBar)
            return;
        sawLoginBar = true;
        UITopUIGroupInfo* bar = world.FindObjectOfType<UITopUIGroupInfo>(true);
        timerAtLogin = bar && bar->lifeTimer && bar->lifeTimer->isRunning();
        livesAtLogin = LifeSystem::Instance()->IsInitialised();
    });
    ASSERT_EQ(GameStartup::RunUntilScene(world, "_2_Lobby", 36000), 0);
    world.RemoveHook(hook);
    EXPECT_TRUE(sawLoginBar);
    EXPECT_TRUE(livesAtLogin);
    EXPECT_TRUE(timerAtLogin);

    UILobbyMain* main = UILobbyMain::Instance();
    ASSERT_NE(main, nullptr);
    UITopUIGroupInfo* bar = main->topUIGroupInfo.Get();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->lifeTimer->isRunning());
    EXPECT_EQ(bar->coinCount->text(), std::to_string(DataManager::MyInfo().GetCoin()));
    EXPECT_EQ(bar->cashCount->text(), std::to_string(DataManager::MyInfo().GetCash()));
    world.NotifyApplicationQuit();
}

}  // namespace
