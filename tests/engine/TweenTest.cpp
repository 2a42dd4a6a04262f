// Tweens on the manual clock: timing, easing, callbacks and their order, kills, targets that go
// away, sequences, loops, paths and motions, and a frame loop that allocates nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/TweenManager.h"
#include "engine/render/Tweens.h"
#include "tests/support/AllocationCount.h"

using namespace engine;

namespace {

// Something with a colour, as sprite renderers and images have.
struct Tinted : Component {
    // The field is called c because color is taken by the getter below. A tween on this type
    // therefore has to go through color() and set_color(), unlike the two types that follow.
    Color c = Color::white();
    Color color() const { return c; }
    void set_color(Color v) { c = v; }
};

// The shapes of the engine's sprite renderers and graphics (a colour field) and canvas groups
// (an alpha field).
struct SpriteLike : Component {
    // The field name is part of the contract: there is no accessor here, so Fade has to find a
    // member called color, and renaming it would break the fade test.
    Color color = Color::white();
};
struct GroupLike : Component {
    float alpha = 1;
};

// The fixture gives each test its own world. Callbacks in the tests capture locals by reference,
// so frames may be stepped only while the test body is still running.
class TweenTest : public ::testing::Test {
protected:
    // GameObject::Create takes no world, so the object lands in the current one. Tests that build
    // a local World before calling Make rely on that to get their objects stepped by it.
    Transform* Make(const std::string& name, Vector3 at = {}) {
        auto* go = GameObject::Create(name);
        go->transform().set_localPosition(at);
        return &go->transform();
    }
    // Nothing moves until a test calls StepFrame, and the argument is the exact time that passes.
    // This makes the expected positions plain arithmetic.
    World world;
};

// With 9 units in 0.3 s, frames of 0.1 s give 3, 6 and 9. The log pins the order too: start comes
// before the first update, and complete follows the last update within the same run.
TEST_F(TweenTest, MoveAdvancesFromTheNextFrameAndCompletesWhenItsTimeHasPassed) {
    Transform* t = Make("a");
    std::vector<std::string> log;
    Tweens::LocalMove(t, {9, 0, 0}, 0.3f)
        .SetEase(Ease::Linear)
        .OnStart([&] { log.push_back("start"); })
        .OnUpdate([&] { log.push_back("update " + std::to_string(std::lround(t->localPosition().x))); })
        .OnComplete([&] { log.push_back("complete"); });
    // Creating the tween must not move the target; the first change belongs to the next frame.
    EXPECT_EQ(t->localPosition().x, 0.f);
    // Four frames are stepped for a tween that needs three, so a callback repeated after the end
    // would show up as an extra log entry.
    for (int i = 0; i < 4; ++i) world.StepFrame(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "update 3", "update 6", "update 9", "complete"}));
    EXPECT_EQ(t->localPosition(), (Vector3{9, 0, 0})) << "the end value is exact";
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// Half of the 0.4 s is delay. The second frame uses up the delay and starts the tween at x = 4,
// the third gives 4 + (10 - 4) * 0.5 = 7, and the fourth reaches 10.
TEST_F(TweenTest, DelayComesFirstAndTheStartValueIsTakenWhenTheTweenStarts) {
    Transform* t = Make("a");
    bool started = false;
    Tween tw = Tweens::LocalMove(t, {10, 0, 0}, 0.2f).SetEase(Ease::Linear).SetDelay(0.2f).OnStart([&] {
        started = true;
    });
    world.StepFrame(0.1);
    // Had the start been read at creation, it would be 0, and the checks below would see 0 and 5
    // in place of 4 and 7.
    t->set_localPosition({4, 0, 0});  // moved by someone else during the delay
    world.StepFrame(0.1);
    EXPECT_TRUE(started);
    EXPECT_FLOAT_EQ(t->localPosition().x, 4);
    world.StepFrame(0.1);
    EXPECT_FLOAT_EQ(t->localPosition().x, 7);
    world.StepFrame(0.1);
    EXPECT_FLOAT_EQ(t->localPosition().x, 10);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, EasingCurvesStartAtZeroEndAtOneAndHaveTheirShape) {
    // Walking the enum by number needs its values to run without gaps from 0 to InOutBounce. A
    // curve added after that one is not covered until this bound moves.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_EQ(EvaluateEase(static_cast<Ease>(e), 0.f), 0.f) << e;
        EXPECT_EQ(EvaluateEase(static_cast<Ease>(e), 1.f), 1.f) << e;
        // A value close to 1 just before the end rules out a curve that is forced to 1 at the last
        // instant and would make the target jump.
        EXPECT_NEAR(EvaluateEase(static_cast<Ease>(e), 0.999f), 1.f, 0.05f) << e;
    }
    struct Case {
        Ease ease;
        float t, expected;
    };
    // The expected values come from the usual formulas: OutExpo at one half is 1 - 2^-5 = 0.96875,
    // InOutQuad at a quarter is 2 * 0.25 * 0.25 = 0.125, and InBounce mirrors OutBounce, 1 -
    // 0.765625 = 0.234375.
    for (Case c :
         {Case{Ease::Linear, 0.3f, 0.3f}, Case{Ease::InQuad, 0.5f, 0.25f}, Case{Ease::OutQuad, 0.5f, 0.75f},
          Case{Ease::InOutQuad, 0.25f, 0.125f}, Case{Ease::InOutSine, 0.5f, 0.5f},
          Case{Ease::OutCubic, 0.5f, 0.875f}, Case{Ease::OutExpo, 0.5f, 0.96875f},
          Case{Ease::OutBounce, 0.5f, 0.765625f}, Case{Ease::InBounce, 0.5f, 0.234375f}})
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease);
    // Back and elastic curves have to leave the range 0 to 1, so a clamp on the eased value would
    // fail here. The peaks are searched over 99 inner points because their exact place does not
    // matter.
    float peakBack = 0, lowInBack = 0, peakElastic = 0;
    for (int i = 1; i < 100; ++i) {
        float t = i / 100.f;
        peakBack = std::max(peakBack, EvaluateEase(Ease::OutBack, t));
        lowInBack = std::min(lowInBack, EvaluateEase(Ease::InBack, t));
        peakElastic = std::max(peakElastic, EvaluateEase(Ease::OutElastic, t));
    }
    EXPECT_GT(peakBack, 1.05f);
    EXPECT_LT(lowInBack, -0.05f);
    EXPECT_GT(peakElastic, 1.1f);
    // Tweens without SetEase use this curve, which is why tests that check a halfway position ask
    // for Linear: OutQuad would already be at 0.75 there.
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

TEST_F(TweenTest, SequenceRunsItsCallbacksAndTweensInTimeOrderWhateverTheFrameSize) {
    // The sizes go from many frames per step to one frame that swallows several. At 1/3 s the
    // first frame already covers A, c0, c1 and the start of B, yet the log must be the same.
    for (double frame : {0.01, 0.07, 1.0 / 3.0}) {
        World w;
        Transform* t = Make("mover");
        std::vector<std::string> log;
        // Stays false once any update of B sees x away from 5. B's end has x = 5 as well, so a
        // start taken too early, at x = 0, would show only while B is running, not in the final
        // position.
        bool secondKeptX = true;
        Sequence s = Tweens::CreateSequence();
        s.OnStart([&] { log.push_back("seq start"); }).OnComplete([&] { log.push_back("seq complete"); });
        s.Append(Tweens::LocalMove(t, {5, 0, 0}, 0.2f)
                     .SetEase(Ease::Linear)
                     .OnStart([&] { log.push_back("A start"); })
                     .OnComplete([&] { log.push_back("A complete"); }))
            .AppendCallback([&] { log.push_back("c1"); })
            .Join(Tweens::LocalMove(t, {5, 5, 0}, 0.1f)
                      .SetEase(Ease::Linear)
                      .OnStart([&] { log.push_back("B start"); })
                      .OnUpdate([&] { secondKeptX = secondKeptX && t->localPosition().x == 5; })
                      .OnComplete([&] { log.push_back("B complete"); }))
            .InsertCallback(0.05f, [&] { log.push_back("c0"); })
            .AppendInterval(0.1f)
            .AppendCallback([&] { log.push_back("c2"); })
            .PrependInterval(0.1f);
        EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
        // The limit of 200 frames leaves ample room, as 0.5 s takes about 50 of the smallest
        // frames. A sequence that never ends thus fails the log check instead of hanging the run.
        for (int i = 0; i < 200 && s.IsActive(); ++i) w.StepFrame(frame);
        EXPECT_EQ(log, (std::vector<std::string>{"seq start", "A start", "c0", "A complete", "c1", "B start",
                                                 "B complete", "c2", "seq complete"}))
            << "frames of " << frame;
        EXPECT_TRUE(secondKeptX) << "B starts from where A ended";
        EXPECT_EQ(t->localPosition(), (Vector3{5, 5, 0}));
    }
}

TEST_F(TweenTest, KilledTweenCallsNothingAndCompletedKillRunsItsEnd) {
    Transform* t = Make("a");
    int calls = 0;
    // Killed before its first frame, this tween may not even report a start. The count of 1 after
    // the next frame must come from the update of the second tween alone.
    Tween before =
        Tweens::LocalMove(t, {1, 0, 0}, 0.5f).OnStart([&] { ++calls; }).OnComplete([&] { ++calls; });
    before.Kill();
    Tween midway =
        Tweens::LocalMoveY(t, 8.f, 0.4f).SetEase(Ease::Linear).OnUpdate([&] { ++calls; }).OnComplete([&] {
            ++calls;
        });
    world.StepFrame(0.1);
    EXPECT_EQ(calls, 1);
    midway.Kill();
    // After one frame of four the target stands at y = 2. Ten more frames go well past the 0.4 s,
    // so a tween that was merely paused or hidden would move it on towards 8.
    const Vector3 stood = t->localPosition();
    for (int i = 0; i < 10; ++i) world.StepFrame(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(t->localPosition(), stood);
    EXPECT_FALSE(midway.IsActive());

    std::vector<std::string> log;
    Sequence s = Tweens::CreateSequence();
    s.Append(Tweens::LocalMove(t, {3, 3, 0}, 1.f).OnComplete([&] { log.push_back("move"); }))
        .AppendCallback([&] { log.push_back("after"); })
        .OnComplete([&] { log.push_back("done"); });
    world.StepFrame(0.1);
    // Passing true jumps to the end: the child takes its final position and reports, then the
    // later callback runs, then the sequence itself completes, in the order the timeline would
    // have given.
    s.Kill(true);
    EXPECT_EQ(log, (std::vector<std::string>{"move", "after", "done"}));
    EXPECT_EQ(t->localPosition(), (Vector3{3, 3, 0}));
    // One more frame shows that the completed sequence is gone and does not report a second time.
    world.StepFrame(0.1);
    EXPECT_EQ(log.size(), 3u);
}

// A tween holds on to an object it does not own, so it has to notice by itself that the target is
// no longer the one it was given, and then end without a completion.
TEST_F(TweenTest, TweenOnATargetThatGoesAwayStopsSilently) {
    // 0: destroyed; 1: recycled by a pool; 2: a sequence whose child's target is destroyed;
    // 3: a fade whose component is destroyed.
    for (int mode = 0; mode < 4; ++mode) {
        World w;
        Transform* t = Make("target");
        auto* tint = t->gameObject()->AddComponent<Tinted>();
        int calls = 0;
        Tween tw;
        if (mode == 2) {
            Sequence s = Tweens::CreateSequence();
            s.Append(Tweens::LocalMove(t, {1, 0, 0}, 0.2f)).AppendCallback([&] { ++calls; }).OnComplete([&] {
                ++calls;
            });
            // A sequence can be held as a plain Tween handle, which lets the checks after the
            // switch be shared by the four modes.
            tw = s;
        } else if (mode == 3) {
            tw = Tweens::Fade(tint, 0.f, 0.3f).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
        } else {
            tw =
                Tweens::LocalMove(t, {1, 0, 0}, 0.3f).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
        }
        w.StepFrame(0.1);
        // The frame before this may have called OnUpdate, so the count is compared with this
        // baseline rather than with zero. In mode 2 it is still 0, since the callback waits for
        // 0.2 s.
        const int before = calls;
        // In mode 1 the object stays alive and its pointer stays good; only its generation
        // changes. A check for destroyed objects alone would let the tween go on moving an object
        // that now serves someone else.
        if (mode == 1)
            t->gameObject()->BumpGenerationRecursive();
        else if (mode == 3)
            Destroy(tint);
        else
            Destroy(t->gameObject());
        // Six frames make 0.6 s, twice the longest tween here, so a tween that survived would have
        // had time to complete and be counted.
        for (int i = 0; i < 6; ++i) w.StepFrame(0.1);
        EXPECT_EQ(calls, before) << "mode " << mode;
        EXPECT_FALSE(tw.IsActive()) << "mode " << mode;
        EXPECT_EQ(Tweens::ActiveCount(), 0) << "mode " << mode;
    }
}

TEST_F(TweenTest, KillByTargetFindsTheObjectsTweensAndSequencesHoldingOne) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    auto* tint = b->gameObject()->AddComponent<Tinted>();
    int completions = 0;
    Tweens::LocalMove(a, {1, 0, 0}, 1.f).OnComplete([&] { ++completions; });
    Tweens::Scale(a, 2.f, 1.f);
    Sequence s = Tweens::CreateSequence();
    // The sequence starts with a tween on b and touches a only in its second child. One matching
    // child is enough to take down the whole sequence.
    s.Append(Tweens::LocalMove(b, {2, 0, 0}, 1.f)).Append(Tweens::LocalMove(a, {0, 2, 0}, 1.f));
    Tween fade = Tweens::Fade(tint, 0.f, 1.f);
    EXPECT_TRUE(Tweens::IsTweening(a));
    // The three are the move, the scale and the sequence, which counts once whatever it holds. No
    // frame has run yet, so completing also has to work for tweens that have not started.
    EXPECT_EQ(Tweens::KillByTarget(a, true), 3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(a->localScale(), (Vector3{2, 2, 2}));
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(fade.IsActive()) << "a tween on a component of b is not b's transform tween";
    EXPECT_EQ(Tweens::KillByTarget(tint), 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, LoopsRestartOrYoyoAndEndlessLoopsRunUntilKilled) {
    Transform* t = Make("a");
    int steps = 0;
    bool done = false;
    // Three passes of two frames each. After the third frame the second pass is halfway, at 2; a
    // loop that carried on from its end would be at 6.
    Tweens::LocalMoveX(t, 4.f, 0.2f)
        .SetEase(Ease::Linear)
        .SetLoops(3)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { done = true; });
    world.StepFrame(0.1);
    world.StepFrame(0.1);
    world.StepFrame(0.1);
    EXPECT_FLOAT_EQ(t->localPosition().x, 2.f) << "the second loop started again from the start";
    for (int i = 0; i < 3; ++i) world.StepFrame(0.1);
    // The last pass counts as a step too, so three loops give three step calls besides the one
    // completion.
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(t->localPosition().x, 4.f);

    Transform* y = Make("yoyo");
    // The first pass goes from 0 to 4 and the second comes back, so after 0.3 s of 0.4 the target
    // is on its way home at 2.
    Tweens::LocalMoveX(y, 4.f, 0.2f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    for (int i = 0; i < 3; ++i) world.StepFrame(0.1);
    EXPECT_FLOAT_EQ(y->localPosition().x, 2.f);
    world.StepFrame(0.1);
    EXPECT_FLOAT_EQ(y->localPosition().x, 0.f) << "an even number of yoyo loops ends at the start";

    // The tutorial hand: a sequence looping for ever, toggling something after each pass.
    Transform* hand = Make("hand");
    int passes = 0;
    Sequence s = Tweens::CreateSequence();
    s.Append(Tweens::LocalMove(hand, {1, 1, 0}, 0.3f)).AppendCallback([&] { hand->set_localPosition({}); });
    s.SetLoops(-1).OnStepComplete([&] { ++passes; });
    // 30 frames make 3 s, which is ten passes of 0.3 s. The callback at the end of a pass puts the
    // hand back at the origin before the next one begins.
    for (int i = 0; i < 30; ++i) world.StepFrame(0.1);
    EXPECT_EQ(passes, 10);
    EXPECT_TRUE(s.IsActive());
    s.Kill();
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
    Transform* a = Make("a");
    Transform* b = Make("b");
    Tweens::LocalMoveX(a, 1.f, 0.2f).SetUpdate(true);
    Tweens::LocalMoveX(b, 1.f, 0.2f);
    // With the scale at 0 the game's time stands still, so b stays at 0, while a, marked by
    // SetUpdate(true), finishes its 0.2 s in real time.
    world.time().timeScale = 0;
    for (int i = 0; i < 3; ++i) world.StepFrame(0.1);
    EXPECT_EQ(a->localPosition().x, 1.f);
    EXPECT_EQ(b->localPosition().x, 0.f);
}

// The straight path is three legs of 2 units, starting from the origin, so 6 units in 0.6 s give
// 0.1 per frame. No ease is set, yet even steps are expected, so a path has to run linearly
// without being told.
TEST_F(TweenTest, PathsPassTheirWaypointsInOrderAtAnEvenSpeed) {
    for (PathType type : {PathType::Linear, PathType::CatmullRom}) {
        World w;
        Transform* t = Make("a");
        const std::vector<Vector3> points{{2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
        std::vector<int> reached;
        std::vector<Vector3> atReach;
        // The index counts the given points from 0; the starting position is not reported.
        // Recording the position inside the callback shows that it fires near the waypoint, within
        // 0.12, which is little more than one frame of travel.
        Tweens::Path(t, points, 0.6f, type).OnWaypointChange([&](int i) {
            reached.push_back(i);
            atReach.push_back(t->position());
        });
        std::vector<Vector3> trail;
        for (int i = 0; i < 60; ++i) {
            w.StepFrame(0.01);
            trail.push_back(t->position());
        }
        EXPECT_EQ(reached, (std::vector<int>{0, 1, 2}));
        EXPECT_LT(Vector3::Distance(t->position(), points.back()), 1e-4f);
        for (size_t i = 0; i < atReach.size(); ++i)
            EXPECT_LT(Vector3::Distance(atReach[i], points[i]), 0.12f) << "waypoint " << i;
        // Even speed: every frame covers about the same distance.
        for (size_t i = 1; i < trail.size(); ++i)
            EXPECT_NEAR(Vector3::Distance(trail[i], trail[i - 1]), Vector3::Distance(trail[1], trail[0]),
                        0.03f);
    }
}

TEST_F(TweenTest, PunchJumpAndShakeEndWhereTheyShould) {
    // The shake draws on the random generator, so a fixed seed makes its path the same in every
    // run.
    Random::InitState(7);
    Transform* p = Make("punch");
    Tweens::PunchScale(p, {0.1f, 0.1f, 0.1f}, 0.25f, 10, 1);
    float maxScale = 1, minScale = 1;
    Transform* j = Make("jump");
    Tweens::Jump(j, {4, 0, 0}, 2.f, 1, 0.4f).SetEase(Ease::Linear);
    float peak = 0;
    Transform* s = Make("shake", {5, 5, 0});
    Tweens::ShakePosition(s, 0.5f, {1, 1, 0}, 20, 90, false, false);
    float farthest = 0;
    // 0.6 s outlasts the three tweens, the longest of which takes 0.5 s, so the exact comparisons
    // afterwards look at their resting values.
    for (int i = 0; i < 60; ++i) {
        world.StepFrame(0.01);
        maxScale = std::max(maxScale, p->localScale().x);
        minScale = std::min(minScale, p->localScale().x);
        peak = std::max(peak, j->position().y);
        farthest = std::max(farthest, Vector3::Distance(s->localPosition(), {5, 5, 0}));
    }
    EXPECT_GT(maxScale, 1.05f);
    EXPECT_LT(minScale, 0.97f) << "elasticity 1 swings to the other side too";
    EXPECT_EQ(p->localScale(), (Vector3{1, 1, 1}));
    EXPECT_NEAR(peak, 2.f, 0.01f);
    EXPECT_EQ(j->position(), (Vector3{4, 0, 0}));
    EXPECT_GT(farthest, 0.5f);
    // The bound is on the length of the offset, not on its parts: a full swing on both axes at
    // once would be about 1.41 away.
    EXPECT_LE(farthest, 1.0001f);
    EXPECT_EQ(s->localPosition(), (Vector3{5, 5, 0}));
}

TEST_F(TweenTest, NumberTweenWritesWholeNumbersAndEndsOnTheEnd) {
    // The counting text: from 100 down to 50, and killing it leaves its completion uncalled.
    int shown = 100, completions = 0;
    std::vector<int> written;
    // The component serves only as an owner for the tween; its colour plays no part. A getter and
    // setter pair tells the manager nothing about a target, so SetTarget is what lets KillByTarget
    // find it.
    auto* text = GameObject::Create("text")->AddComponent<Tinted>();
    Tweens::To([&] { return shown; },
               [&](int v) {
                   shown = v;
                   written.push_back(v);
               },
               50, 1.f)
        .SetTarget(text)
        .OnComplete([&] { ++completions; });
    for (int i = 0; i < 12; ++i) world.StepFrame(0.1);
    EXPECT_EQ(shown, 50);
    EXPECT_EQ(completions, 1);
    // Rounding to whole numbers may repeat a value from one frame to the next but must not make
    // the count go back up.
    for (size_t i = 1; i < written.size(); ++i) EXPECT_LE(written[i], written[i - 1]);

    Tweens::To([&] { return shown; }, [&](int v) { shown = v; }, 0, 1.f).SetTarget(text).OnComplete([&] {
        ++completions;
    });
    world.StepFrame(0.1);
    // The first number tween had the same target but is finished, so just one is found. Without
    // the second argument the kill skips completion and the count stays at 1.
    EXPECT_EQ(Tweens::KillByTarget(text), 1);
    world.StepFrame(0.1);
    EXPECT_EQ(completions, 1);

    float alpha = 0;
    Vector3 v;
    Color c = Color::black();
    // The value type follows from the getter, setter and end value: float, Vector3 and Color here.
    // Each lasts exactly one frame, which must be enough to land on the end value.
    Tweens::To([&] { return alpha; }, [&](float a) { alpha = a; }, 1.f, 0.1f);
    Tweens::To([&] { return v; }, [&](Vector3 x) { v = x; }, Vector3{1, 2, 3}, 0.1f);
    Tweens::To([&] { return c; }, [&](Color x) { c = x; }, Color::white(), 0.1f);
    world.StepFrame(0.1);
    EXPECT_EQ(alpha, 1.f);
    EXPECT_EQ(v, (Vector3{1, 2, 3}));
    EXPECT_EQ(c, Color::white());
}

TEST_F(TweenTest, FadeWorksOnColourAndAlphaFieldsAndMethods) {
    auto* go = GameObject::Create("ui");
    auto* sprite = go->AddComponent<SpriteLike>();
    auto* group = go->AddComponent<GroupLike>();
    auto* tinted = go->AddComponent<Tinted>();
    sprite->color = Color{0.2f, 0.4f, 0.6f, 1};
    Tweens::Fade(sprite, 0.f, 0.2f).SetEase(Ease::Linear);
    Tweens::Fade(group, 0.f, 0.2f).SetEase(Ease::Linear);
    // This tween uses the default ease, so only its end is checked; the two fades are linear and
    // can be checked halfway as well.
    Tweens::ColorTo(tinted, Color::black(), 0.2f);
    world.StepFrame(0.1);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    world.StepFrame(0.1);
    EXPECT_EQ(sprite->color, (Color{0.2f, 0.4f, 0.6f, 0})) << "a fade leaves the colour alone";
    EXPECT_EQ(group->alpha, 0.f);
    EXPECT_EQ(tinted->c, Color::black());
}

TEST_F(TweenTest, AnOldHandleNeverReachesTheTweenThatReusedItsRecord) {
    Transform* t = Make("a");
    Tween old = Tweens::LocalMoveX(t, 1.f, 0.1f);
    world.StepFrame(0.1);
    world.StepFrame(0.1);
    EXPECT_FALSE(old.IsActive());
    // Read after the first tween has ended and its record is free again. An unchanged size after
    // the next creation proves that the new tween sits in that same record.
    const size_t pool = world.GetService<TweenManager>()->PoolSize();
    Tween fresh = Tweens::LocalMoveX(t, 5.f, 0.5f);
    EXPECT_EQ(world.GetService<TweenManager>()->PoolSize(), pool) << "the record was reused";
    old.Kill();
    // The callback would sit on the new tween and fail the test when it completes, which the six
    // frames below give it time to do.
    old.OnComplete([] { FAIL() << "an old handle must not set callbacks"; });
    EXPECT_TRUE(fresh.IsActive());
    for (int i = 0; i < 6; ++i) world.StepFrame(0.1);
    EXPECT_EQ(t->localPosition().x, 5.f);
}

// Four objects get each of the five kinds. Endless loops keep the set of tweens constant, so the
// measured frames contain neither creation nor removal.
TEST_F(TweenTest, RunningTweensAllocateNothingPerFrame) {
    Random::InitState(1);
    std::vector<Transform*> objects;
    int ticks = 0;
    for (int i = 0; i < 20; ++i) objects.push_back(Make("o" + std::to_string(i)));
    for (int i = 0; i < 20; ++i) {
        Transform* t = objects[static_cast<size_t>(i)];
        switch (i % 5) {
            case 0:
                Tweens::Move(t, {3, 3, 0}, 2.f).SetLoops(-1, LoopType::Yoyo).OnUpdate([&] { ++ticks; });
                break;
            case 1:
                Tweens::Path(t, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 2.f, PathType::CatmullRom).SetLoops(-1);
                break;
            case 2:
                Tweens::ShakePosition(t, 2.f, {1, 1, 0}).SetLoops(-1);
                break;
            case 3:
                Tweens::PunchScale(t, {0.2f, 0.2f, 0.2f}, 0.5f).SetLoops(-1);
                break;
            default: {
                Sequence s = Tweens::CreateSequence();
                s.Append(Tweens::LocalMoveX(t, 2.f, 0.3f))
                    .AppendCallback([&] { ++ticks; })
                    .Append(Tweens::Scale(t, 0.5f, 0.3f))
                    .SetLoops(-1);
                break;
            }
        }
    }
    // This frame stays outside the count because starting a tween is allowed to allocate; running
    // and looping are not.
    world.StepFrame(0.016);  // everything has started
    AllocationCount::Start();
    // 120 frames are 1.92 s, so the 0.6 s sequences and the 0.5 s punches go round several times
    // and their restarts are measured too.
    for (int i = 0; i < 120; ++i) world.StepFrame(0.016);
    EXPECT_EQ(AllocationCount::Stop(), 0);
    EXPECT_GT(ticks, 120);
    // Each sequence counts as one; its two children are not added, or the four sequences would
    // bring the total to 24.
    EXPECT_EQ(Tweens::ActiveCount(), 20);
}

}  // namespace
