// Pooled in-level effects: the factory's hand-out and return, and the effectors' run times.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "board/effects/EffectFactory.h"
#include "board/effects/Effector.h"
#include "board/effects/EffectorByTimer.h"
#include "board/effects/IngameEffectTemplates.h"
#include "data/defines/DataError.h"
#include "engine/core/Clock.h"
#include "engine/core/PoolManager.h"
#include "engine/core/SpawnPool.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "framework/services/NwPoolManager.h"

namespace {

// As an end time it lies past the end of any clip, so a trigger given it plays for the whole clip:
// 0.6 s for FX_Long.
constexpr float kInf = std::numeric_limits<float>::infinity();

// An effect whose animator has three clips of 0.6 s; the template's end times are given.
void RegisterClipEffect(const std::string& name, std::map<std::string, float> endTimes) {
    // The template's lambda holds the controller by shared pointer and the end times by value, so
    // both outlive this function and each copy made from the template uses the same controller.
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = name;
    for (const char* clip : {"FX_Long", "FX_Short", "FX_Over"}) controller->AddClip(clip, 0.6f);
    std::shared_ptr<const engine::AnimatorController> shared = controller;
    engine::World::RegisterTemplate(name, [shared, endTimes](engine::GameObject& go) {
        // Switched off until the controller, the duration and the end times are in place, so
        // nothing that runs on activation meets a half-filled component.
        go.SetActive(false);
        go.AddComponent<engine::Animator>()->SetController(shared);
        auto* effector = go.AddComponent<Effector>();
        effector->duration = 0.3f;
        effector->triggerAndEndTimeDic = endTimes;
        auto* byTimer = go.AddComponent<EffectorByTimer>();
        byTimer->triggerAndEndTimeDic = endTimes;
        go.SetActive(true);
    });
}

class EffectObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GameObject::Create takes no world, so this one has to be current before the first object
        // is made.
        world.MakeCurrent();
        engine::GameObject* root = engine::GameObject::Create("scene");
        engine::GameObject::Create("pools", root)->AddComponent<VexaFramework::NwPoolManager>();
        factory = engine::GameObject::Create("EffectFactory", root)->AddComponent<EffectFactory>();
        EffectDurationTable::EffectTiming timing;
        timing.duration = 0.5f;
        timing.triggers = {{"Boom", 0.4f}};
        IngameEffectTemplates::RegisterOne("FX_Test", timing);
        RegisterClipEffect("FX_Clips", {{"Long", kInf}, {"Short", 0.25f}, {"Over", 2.0f}});
    }
    // Runs 0.05 s frames for `seconds`.
    void Run(double seconds) {
        // The small margin keeps rounding in the sum from adding a frame: Run(0.2) is four frames,
        // at t = 0, 0.05, 0.1 and 0.15.
        for (double t = 0; t < seconds - 1e-9; t += 0.05) world.StepFrame(0.05);
    }
    // Seconds from now until `fired` has been set, in 0.05 s frames (negative: never within 3 s).
    double TimeUntil(const bool& fired) {
        // The result is a whole number of frames, so a time can come out up to one frame off; the
        // tests allow 0.051 for that. A flag that is already set gives 0.
        const double start = clock.Now();
        for (int i = 0; i < 60 && !fired; ++i) world.StepFrame(0.05);
        return fired ? clock.Now() - start : -1;
    }
    engine::SpawnPool& Pool() {
        return engine::PoolManager::Current().GetPool(VexaFramework::NwPoolManager::EFFECT_POOL_NAME);
    }

    // Declared before the world, which is given its address: members are built in this order and
    // destroyed in reverse, so the clock outlives the world.
    engine::ManualClock clock;
    engine::World world{&clock};
    EffectFactory* factory = nullptr;
};

TEST_F(EffectObjectsTest, FactoryHandsOutPooledCopiesAndTakesEveryOneBackAtLevelFinish) {
    std::vector<engine::GameObject*> out;
    for (int i = 0; i < 3; ++i) out.push_back(factory->GetEffectByName("FX_Test")->gameObject());
    EXPECT_EQ(factory->ActiveCount(), 3u);
    EXPECT_EQ(Pool().SpawnedCount("FX_Test"), 3);

    out[0]->transform().set_localScale({3, 3, 1});
    factory->ReturnEffect(out[0]);
    EXPECT_EQ(factory->ActiveCount(), 2u);
    engine::Transform* again = factory->GetEffectByName("FX_Test");
    EXPECT_EQ(again->gameObject(), out[0]) << "the idle copy is reused, not a new one made";
    EXPECT_EQ(again->localScale(), (engine::Vector3{1, 1, 1}));

    // Three copies are out at this point, the reused one and the two never returned, so the idle
    // count must come to three.
    factory->LevelFinish();
    EXPECT_TRUE(factory->NoRemainEffect());
    EXPECT_EQ(Pool().SpawnedCount("FX_Test"), 0);
    EXPECT_EQ(Pool().IdleCount("FX_Test"), 3);

    // A late listener giving back a copy the level end took already must not destroy it.
    factory->ReturnEffect(out[1]);
    // The frame lets any work put off until the next step happen before the idle copies are
    // counted.
    world.StepFrame(0.05);
    EXPECT_EQ(Pool().IdleCount("FX_Test"), 3);
}

TEST_F(EffectObjectsTest, AnEffectNameWithoutTemplateIsAContentError) {
    EXPECT_THROW(factory->GetEffectByName("FX_NoSuchEffect"), DataError);
    EXPECT_TRUE(factory->NoRemainEffect());
}

TEST_F(EffectObjectsTest, TriggerTimesAreTheEndTimesCutToTheirClips) {
    struct Case {
        const char* trigger;
        float expected;
    };
    // The lower of end time and clip length counts: Long min(infinity, 0.6) = 0.6, Short min(0.25,
    // 0.6) = 0.25, Over min(2.0, 0.6) = 0.6.
    const Case cases[] = {{"Long", 0.6f}, {"Short", 0.25f}, {"Over", 0.6f}};
    for (const Case& c : cases) {
        auto* effector = factory->GetEffectByName("FX_Clips")->gameObject()->GetComponent<Effector>();
        EXPECT_FLOAT_EQ(effector->PlayTimeOf(c.trigger), c.expected) << c.trigger;
        bool fired = false;
        effector->AddOnCompleteListener([&fired] { fired = true; });
        effector->Play(c.trigger);
        EXPECT_TRUE(effector->_animator->enabled());
        EXPECT_EQ(effector->currentTrigger, c.trigger);
        EXPECT_NEAR(TimeUntil(fired), c.expected, 0.051) << c.trigger;
        // The listener refers to this pass's flag, which ends with the loop body, so the copy goes
        // back before then; the next pass may be handed the same copy.
        factory->ReturnEffect(effector);
    }
}

TEST_F(EffectObjectsTest, PlayWithoutTriggerAndDelayedPlayUseTheirOwnTimes) {
    auto* effector = factory->GetEffectByName("FX_Clips")->gameObject()->GetComponent<Effector>();
    bool fired = false;
    effector->AddOnCompleteListener([&fired] { fired = true; });
    effector->Play();
    EXPECT_NEAR(TimeUntil(fired), 0.3, 0.051) << "duration";
    // The listener is not added again: it stays registered after a completed play and must fire
    // for the second one too.
    fired = false;
    effector->Play("Short", 0.5f);
    // 0.5 s of delay plus 0.25 s of Short. The wait has two stages, so the tolerance is two frames
    // instead of one.
    EXPECT_NEAR(TimeUntil(fired), 0.75, 0.101) << "delay, then the trigger's time";
}

TEST_F(EffectObjectsTest, ACopyGivenBackBeforeItsTimeNeverCallsItsListener) {
    engine::GameObject* fx = factory->GetEffectByName("FX_Test")->gameObject();
    int firstUser = 0;
    fx->GetComponent<Effector>()->AddOnCompleteListener([&firstUser] { ++firstUser; });
    fx->GetComponent<Effector>()->Play("Boom");
    // Boom runs 0.4 s, so at 0.2 s the effect is still waiting to complete; the longer run after
    // the return goes well past its end.
    Run(0.2);
    factory->ReturnEffect(fx);
    Run(1.0);
    EXPECT_EQ(firstUser, 0);

    // Its next user plays it without a listener of its own: the old one stays silent.
    engine::GameObject* reused = factory->GetEffectByName("FX_Test")->gameObject();
    ASSERT_EQ(reused, fx);
    reused->GetComponent<Effector>()->Play("Boom");
    Run(1.0);
    EXPECT_EQ(firstUser, 0);
}

TEST_F(EffectObjectsTest, ATriggerWithoutClipStopsTheTableBuild) {
    engine::GameObject* go = engine::GameObject::Create("fx");
    // The object is never switched on and the table is built by a direct call, so the exception
    // comes out inside EXPECT_THROW.
    go->SetActive(false);
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddClip("FX_Other", 1);
    go->AddComponent<engine::Animator>()->SetController(controller);
    auto* effector = go->AddComponent<Effector>();
    effector->triggerAndEndTimeDic = {{"Missing", 1.0f}};
    EXPECT_THROW(effector->BuildClipsPlayTime(), std::invalid_argument);
}

TEST_F(EffectObjectsTest, ASecondTimedPlayEndsTheFirstAtOnce) {
    auto* byTimer = factory->GetEffectByName("FX_Clips")->gameObject()->GetComponent<EffectorByTimer>();
    int first = 0, second = 0;
    byTimer->Play("Long", [&first] { ++first; });
    Run(0.2);
    byTimer->Play("Short", [&second] { ++second; });
    EXPECT_EQ(first, 1) << "the waiting listener runs when the next play starts";
    EXPECT_EQ(second, 0);
    // Passes both the 0.25 s of Short and the moment, 0.4 s from here, when Long would have ended
    // by itself; a timer left running would raise first to 2.
    Run(1.0);
    EXPECT_EQ(first, 1) << "the first timer was cancelled";
    EXPECT_EQ(second, 1);
}

}  // namespace
