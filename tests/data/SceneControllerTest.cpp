// The scene controller's switches: their frames, the requests it drops, a scene that cannot be
// built, and the full reset back to the login scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/scenes/SceneController.h"
#include "engine/core/World.h"
#include "framework/services/DoNotDestroyObjects.h"

using namespace engine;
using VexaFramework::SceneController;

namespace {

class SceneControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"_1_Login", "_2_Lobby", "Ingame_LandScape"})
            World::RegisterScene(name, [this, name](World&) {
                // The name is recorded before the possible throw, so built lists attempted builds,
                // including failed ones. The failing name is looked up when the scene is built, so
                // a test can change it between switches.
                built.push_back(name);
                GameObject::Create(std::string("root of ") + name);
                if (failing == name)
                    throw std::runtime_error("the art is missing");
            });
        controller = SceneController::Create();
        // One frame passes before any test asks for a switch, so the controller has already been
        // stepped when the first request comes.
        world.StepFrame(1.0 / 60);
    }

    // Runs frames until the controller has no switch in progress; answers the frames run.
    int Settle(int budget = 60) {
        // At least one frame always runs, so a request made just before is noticed. Both
        // conditions matter: no switch may be pending and the controller must be back in Run. A
        // hang ends at the budget without failing here, so the caller's own checks have to reveal
        // it.
        int frames = 0;
        do {
            world.StepFrame(1.0 / 60);
            ++frames;
        } while ((SceneController::IsSwitching() ||
                  controller->sceneState() != SceneController::SceneState::Run) &&
                 frames < budget);
        return frames;
    }

    World world;
    SceneController* controller = nullptr;
    std::vector<std::string> built;
    std::string failing;
};

TEST_F(SceneControllerTest, ASwitchTakesAtLeastSevenFramesAndNamesItsTargetFromItsFirstFrame) {
    EXPECT_EQ(SceneController::ThisSceneName(), EnumSceneNames::_0_Init);
    SceneController::SwitchScene(EnumSceneNames::_1_Login);
    EXPECT_TRUE(SceneController::IsSwitching());
    world.StepFrame(1.0 / 60);  // Run sees the request
    world.StepFrame(1.0 / 60);  // Reset
    // Between the scenes the controller already names its target while the world has no active
    // scene. Code that runs in this gap must not take the name as proof that the scene is built.
    EXPECT_EQ(SceneController::ThisSceneName(), EnumSceneNames::_1_Login);
    EXPECT_EQ(world.activeSceneName(), "");
    // The two frames stepped by hand count towards the seven, so Settle has to run at least five
    // more.
    const int frames = 2 + Settle();
    EXPECT_GE(frames, 7);
    EXPECT_EQ(world.activeSceneName(), "_1_Login");
    EXPECT_EQ(controller->prevSceneName, EnumSceneNames::_0_Init);
    EXPECT_EQ(built, std::vector<std::string>{"_1_Login"});
    // The controller is persistent: it outlives the scene it switched away from.
    EXPECT_EQ(SceneController::mainController(), controller);
}

TEST_F(SceneControllerTest, RequestsDuringASwitchOrToTheCurrentSceneAreDropped) {
    SceneController::SwitchScene(EnumSceneNames::_1_Login);
    SceneController::SwitchScene(EnumSceneNames::_2_Lobby);  // same frame: ignored
    Settle();
    EXPECT_EQ(built, std::vector<std::string>{"_1_Login"});
    SceneController::SwitchScene(EnumSceneNames::_1_Login);  // the current scene
    // A request for the current scene is dropped at once, without starting a switch, so the scene
    // is not rebuilt.
    EXPECT_FALSE(SceneController::IsSwitching());
    Settle();
    EXPECT_EQ(built, std::vector<std::string>{"_1_Login"});
}

TEST_F(SceneControllerTest, AProgressCallbackHearsTheLoadAndActivationCanBeHeldBack) {
    std::vector<float> progress;
    // The last argument, false, holds back activation until ActivateScene is called.
    SceneController::SwitchScene(
        EnumSceneNames::_1_Login, [&](float p) { progress.push_back(p); }, false);
    // Ten frames are more than the seven a switch needs at least, so an unbuilt scene here points
    // to the hold and not to a slow start. Progress stays below 1 during the wait and reaches 1
    // only after activation.
    for (int i = 0; i < 10; ++i) world.StepFrame(1.0 / 60);
    EXPECT_TRUE(built.empty());  // held back
    ASSERT_FALSE(progress.empty());
    EXPECT_LT(progress.back(), 1.f);
    SceneController::ActivateScene();
    Settle();
    EXPECT_EQ(built, std::vector<std::string>{"_1_Login"});
    EXPECT_FLOAT_EQ(progress.back(), 1.f);
}

TEST_F(SceneControllerTest, ASceneThatCannotBeBuiltIsReportedAndTheGameGoesBackToTheLogin) {
    SceneController::SwitchScene(EnumSceneNames::_1_Login);
    Settle();
    // Set only after the login scene has been built, so the lobby fails and the way back works.
    failing = "_2_Lobby";
    SceneController::SwitchScene(EnumSceneNames::_2_Lobby);
    Settle();
    // One Settle covers both the failed lobby and the return, because the controller goes on to
    // the login scene by itself. The middle entry is the attempt that threw.
    EXPECT_EQ((std::vector<std::string>{"_1_Login", "_2_Lobby", "_1_Login"}), built);
    EXPECT_EQ(world.activeSceneName(), "_1_Login");
    EXPECT_EQ(SceneController::ThisSceneName(), EnumSceneNames::_1_Login);
    EXPECT_NE(controller->lastLoadError().find("the art is missing"), std::string::npos);
    // And the game can switch again.
    failing.clear();
    SceneController::SwitchScene(EnumSceneNames::_2_Lobby);
    Settle();
    EXPECT_EQ(world.activeSceneName(), "_2_Lobby");
}

TEST_F(SceneControllerTest, AnUnregisteredSceneAlsoEndsAtTheLogin) {
    // SetUp registers no builder for this scene, so the load fails without any builder running. It
    // ends in the same fallback as a builder that throws.
    SceneController::SwitchScene(EnumSceneNames::_2_Lobby_AutoTest);
    Settle();
    EXPECT_EQ(world.activeSceneName(), "_1_Login");
    EXPECT_FALSE(SceneController::IsSwitching());
}

TEST_F(SceneControllerTest, ALoginSceneThatFailsLeavesTheGameWhereItWasWithoutASwitchHanging) {
    failing = "_1_Login";
    SceneController::SwitchScene(EnumSceneNames::_1_Login);
    Settle();
    EXPECT_FALSE(SceneController::IsSwitching());
    EXPECT_EQ(SceneController::ThisSceneName(), EnumSceneNames::_0_Init);
    // A single entry shows that a failing login scene is not tried again. Falling back to it here
    // would repeat the same failure without end, so the controller returns to the scene name it
    // had before.
    EXPECT_EQ(built, std::vector<std::string>{"_1_Login"});
}

TEST_F(SceneControllerTest, ResetKeepsOnlyTheFirstScenesPersistentObjectsAndReturnsToTheLogin) {
    SceneController::SwitchScene(EnumSceneNames::_1_Login);
    Settle();
    SceneController::SwitchScene(EnumSceneNames::_2_Lobby);
    Settle();
    GameObject* kept = GameObject::Create("DoNotDestroyObjects_Init_Audio");
    // Both objects carry the same component and differ only in name. The one with "Init" after the
    // prefix survives the reset and the lobby's does not, so renaming such an object can change
    // its lifetime.
    kept->AddComponent<DoNotDestroyObjects>();
    GameObject* lobbyThing = GameObject::Create("DoNotDestroyObjects_LobbyCamera");
    lobbyThing->AddComponent<DoNotDestroyObjects>();
    // Weak references turn null when their object is destroyed, so the checks below do not touch a
    // dangling pointer.
    WeakRef<GameObject> keptRef(kept), goneRef(lobbyThing);

    SceneController::ResetAndRestartGame();
    // No frame has been stepped since the reset, so the removal happens inside the call itself.
    // The login scene follows over the next frames.
    EXPECT_EQ(goneRef.Get(), nullptr);  // gone before the login scene loads
    Settle();
    EXPECT_EQ(world.activeSceneName(), "_1_Login");
    EXPECT_NE(keptRef.Get(), nullptr);
    EXPECT_EQ(SceneController::mainController(), controller);
    // A switch to the login scene right after the reset does nothing more.
    SceneController::SwitchScene(EnumSceneNames::_1_Login);
    EXPECT_FALSE(SceneController::IsSwitching());
}

}  // namespace
