// The level controller's registry and turn dispatch.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "level/flow/GameManager.h"
#include "level/flow/LevelResultChecker.h"

namespace {

// Tests how the level controller collects controllers and runs the one registered for a step.
// Recorder stands in for a real controller and counts its Init and execute calls; its step is DROP
// unless changed. Tests put recorders on objects, hand those to a GameManager and activate it,
// which registers them, then call executeLogic directly or with a delay and read the counters.
struct Recorder : engine::Component, IController, IFlowController {
    LOGIC_SEQUENCE step = LOGIC_SEQUENCE::DROP;
    int inits = 0, runs = 0;
    void Init() override { ++inits; }
    void LevelStart() override {}
    void LevelFinish() override {}
    LOGIC_SEQUENCE logicSequence() const override { return step; }
    void execute(const ObserverData&) override { ++runs; }
};
// A type of its own, so that two controllers can clash over the step they share without also being
// the same type.
struct OtherRecorder : Recorder {};

class DispatchTest : public ::testing::Test {
protected:
    // The object stays inactive until refControllers is filled, because activation is what makes
    // the manager read the list. Adding the component to an active object would let it start with
    // an empty one.
    GameManager* Make(std::vector<engine::GameObject*> controllers) {
        engine::GameObject* go = engine::GameObject::Create("GameManager");
        go->SetActive(false);
        auto* gm = go->AddComponent<GameManager>();
        gm->refControllers = std::move(controllers);
        go->SetActive(true);
        return gm;
    }
    // Declared before the world, which holds its address, so the clock is destroyed after it.
    engine::ManualClock clock;
    engine::World world{&clock};
};

TEST_F(DispatchTest, ImmediateStepRunsInsideTheCallDelayedOneTwentyMillisecondsLater) {
    auto* go = engine::GameObject::Create("drop");
    auto* drop = go->AddComponent<Recorder>();
    GameManager* gm = Make({go});
    EXPECT_EQ(drop->inits, 1);
    EXPECT_EQ(gm->getController<Recorder>(), drop);
    gm->executeLogic(LOGIC_SEQUENCE::DROP, {}, false);
    EXPECT_EQ(drop->runs, 1);
    gm->executeLogic(LOGIC_SEQUENCE::DROP, {}, true);
    EXPECT_EQ(drop->runs, 1);
    world.StepFrame(0.01);
    EXPECT_EQ(drop->runs, 1) << "10 ms is too early";
    // 10 ms + 11 ms = 21 ms, just past the 20 ms delay.
    world.StepFrame(0.011);
    EXPECT_EQ(drop->runs, 2);
}

TEST_F(DispatchTest, PendingDelayedStepDiesWithTheLevelController) {
    auto* go = engine::GameObject::Create("drop");
    auto* drop = go->AddComponent<Recorder>();
    GameManager* gm = Make({go});
    gm->executeLogic(LOGIC_SEQUENCE::DROP, {}, true);
    engine::Destroy(gm->gameObject());
    // Five frames of 20 ms make 100 ms, well beyond the delay, so a surviving step would have run.
    for (int i = 0; i < 5; ++i) world.StepFrame(0.02);
    EXPECT_EQ(drop->runs, 0);
}

TEST_F(DispatchTest, UnregisteredStepRaisesTheLogicError) {
    GameManager* gm = Make({});
    try {
        gm->executeLogic(LOGIC_SEQUENCE::SPECIAL_BLOCK, {}, false);
        FAIL() << "no error";
    } catch (const LogicError& e) {
        EXPECT_STREQ(e.what(), "로직 에러: SPECIAL_BLOCK이 로직 리스트에 없습니다.");
    }
    EXPECT_THROW(gm->getController<Recorder>(), std::out_of_range);
}

TEST_F(DispatchTest, TwoControllersForOneStepAreRefused) {
    auto* a = engine::GameObject::Create("a");
    a->AddComponent<Recorder>();
    auto* b = engine::GameObject::Create("b");
    b->AddComponent<OtherRecorder>();
    engine::GameObject* go = engine::GameObject::Create("GameManager");
    go->SetActive(false);
    auto* gm = go->AddComponent<GameManager>();
    gm->refControllers = {a, b};
    std::string reported;
    // The hook must be set before activation, since the error raised there reaches the test
    // through it and not as an exception from SetActive. Any other exception type leaves the text
    // empty and fails the comparison.
    world.onException = [&](std::exception_ptr e, const std::string&) {
        try {
            std::rethrow_exception(e);
        } catch (const LogicError& error) {
            reported = error.what();
        } catch (...) {
        }
    };
    go->SetActive(true);
    EXPECT_EQ(reported, "GameManager: a second controller for step DROP");
}

}  // namespace
