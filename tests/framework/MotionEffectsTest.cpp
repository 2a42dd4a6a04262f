// Curved flights, jump chains, path flights, the frame-counted follower, the page-curl rig and
// the self-removing effect.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "framework/effects/BezierMoveTween.h"
#include "framework/effects/FireFX.h"
#include "framework/effects/GlidePathControl.h"
#include "framework/effects/IconJumpTween.h"
#include "framework/effects/TweenPath.h"
#include "framework/services/CurlEf.h"
#include "framework/ui/AnimationEventCallback.h"
#include "framework/ui/Follower.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// The tests step the world by hand, so time passes only in the frames they ask for and each result
// is repeatable.
class MotionEffectsTest : public ::testing::Test {
protected:
    // Turns seconds into whole frames of 1/60 second, rounding up. The small amount taken off
    // first keeps float noise from adding a frame: 0.1 seconds gives 6 frames even if the product
    // lands just above 6.
    void Run(float seconds) {
        int frames = static_cast<int>(std::ceil(seconds * 60 - 1e-3));
        for (int i = 0; i < frames; ++i) world.StepFrame(1.0 / 60);
    }
    engine::World world;
};

// From (0,0) to (2,0) with the middle at 0.5, the control point lies at x 1 and one unit to the
// side: up for isLeft, down otherwise. The flight has to reach that point. A plain quadratic curve
// that used it as its control would rise only half as far, to 0.5.
TEST_F(MotionEffectsTest, BezierBulgesToTheChosenSideThroughItsControlPoint) {
    struct Case {
        bool isLeft;
        Vector3 control;
    } cases[] = {{true, {1, 1, 0}}, {false, {1, -1, 0}}};
    for (const Case& c : cases) {
        EXPECT_EQ(BezierMoveTween::ControlPoint({0, 0, 0}, {2, 0, 0}, 1, 0.5f, c.isLeft), c.control);
        GameObject* go = GameObject::Create("fly");
        auto* mover = go->AddComponent<BezierMoveTween>();
        int done = 0;
        // Keeps the signed height that lies furthest from zero, so one check serves both the
        // upward and the downward case.
        float peak = 0;
        mover->PlayBezier(
            {0, 0, 0}, {2, 0, 0}, 1, 0.8f, [&] { ++done; }, 0.5f, c.isLeft);
        // 60 frames are one second, longer than the 0.8 second flight. The extra frames show that
        // the callback does not come twice and that the object rests at its end.
        for (int i = 0; i < 60; ++i) {
            world.StepFrame(1.0 / 60);
            float y = go->transform().position().y;
            if (std::fabs(y) > std::fabs(peak))
                peak = y;
        }
        EXPECT_EQ(done, 1);
        EXPECT_NEAR(peak, c.control.y, 0.05f) << "isLeft " << c.isLeft;
        EXPECT_NEAR(go->transform().position().x, 2, 1e-4);
        EXPECT_NEAR(go->transform().position().y, 0, 1e-4);
    }
}

// Equal ends give a path with no length and no direction to take a side from, yet the callback
// still has to wait the full 0.5 seconds. It is checked after 27 frames, before the end, and after
// 33, past it.
TEST_F(MotionEffectsTest, BezierToTheSamePointWaitsItsDurationWithoutMoving) {
    GameObject* go = GameObject::Create("still");
    go->transform().set_position({3, 3, 0});
    int done = 0;
    go->AddComponent<BezierMoveTween>()->PlayBezier(
        {3, 3, 0}, {3, 3, 0}, 2, 0.5f, [&] { ++done; }, 0.5f, true);
    Run(0.45f);
    EXPECT_EQ(done, 0);
    Run(0.1f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(go->transform().position(), Vector3(3, 3, 0));
}

TEST_F(MotionEffectsTest, BezierFlightEndsWithItsObject) {
    GameObject* go = GameObject::Create("gone");
    int done = 0;
    go->AddComponent<BezierMoveTween>()->PlayBezier(
        {0, 0, 0}, {0, 0, 0}, 1, 0.3f, [&] { ++done; }, 0.5f, true);
    engine::Destroy(go);
    // Runs more than three times the length of the flight, so a callback that outlived the object
    // would have been counted by now.
    Run(1);
    EXPECT_EQ(done, 0);
}

// An empty chain still reports completion, with no step before it. With three jumps the order is
// step, step, step, done, and each jump takes a 0.1 second delay plus 0.2 seconds of flight, so
// 0.9 seconds fit well within the run.
TEST_F(MotionEffectsTest, JumpChainCallsTheStepPerJumpThenCompletesOnce) {
    struct Case {
        int destinations;
    } cases[] = {{0}, {3}};
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create("icon");
        auto* jumps = go->AddComponent<IconJumpTween>();
        for (int i = 0; i < c.destinations; ++i) {
            GameObject* dest = GameObject::Create("dest");
            dest->transform().set_position({static_cast<float>(i + 1), 0, 0});
            // The four lists are read side by side: entry i of each one describes jump i, so they
            // have to grow together.
            jumps->DestTransforms.emplace_back(dest);
            jumps->Delays.push_back(0.1f);
            jumps->jumpPowers.push_back(1);
            jumps->Durations.push_back(0.2f);
        }
        std::vector<std::string> calls;
        jumps->Do([&](IconJumpTween*) { calls.push_back("step"); },
                  [&](IconJumpTween*) { calls.push_back("done"); });
        Run(2);
        std::vector<std::string> expected(static_cast<size_t>(c.destinations), "step");
        expected.push_back("done");
        EXPECT_EQ(calls, expected) << c.destinations << " destinations";
        if (c.destinations) {
            EXPECT_NEAR(go->transform().position().x, 3, 1e-4);
        }
    }
}

// The wait goes on although the icon's own object is inactive. At 0.4 seconds it is still hidden
// at its starting place, and at 0.6, after the 0.5 second delay, the jump has switched it on. Both
// callbacks may be null.
TEST_F(MotionEffectsTest, JumpWaitsItsDelayHiddenThenShowsTheIcon) {
    GameObject* go = GameObject::Create("icon");
    auto* jumps = go->AddComponent<IconJumpTween>();
    GameObject* dest = GameObject::Create("dest");
    dest->transform().set_position({5, 0, 0});
    jumps->DestTransforms.emplace_back(dest);
    jumps->Delays = {0.5f};
    jumps->jumpPowers = {2};
    jumps->Durations = {0.5f};
    go->SetActive(false);
    jumps->Do(nullptr, nullptr);
    Run(0.4f);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FLOAT_EQ(go->transform().position().x, 0);
    Run(0.2f);
    EXPECT_TRUE(go->activeSelf());
}

TEST_F(MotionEffectsTest, FollowerArrivesOnItsSixtyFourthFrameAndOnlyOnce) {
    GameObject* start = GameObject::Create("start");
    GameObject* target = GameObject::Create("target");
    target->transform().set_position({10, 0, 0});
    GameObject* go = GameObject::Create("follower");
    auto* follower = go->AddComponent<Follower>();
    // The frame number is declared outside the loop because the arrival callback captures it by
    // reference and reads the value of the frame then being stepped.
    int arrivedOnFrame = 0, arrivals = 0, frame = 0;
    follower->SetTarget(&start->transform(), &target->transform(), 1, 1, [&] {
        ++arrivals;
        arrivedOnFrame = frame;
    });
    // 64 frames of 1/30 second last about 2.1 seconds, so a follower that counted time for its
    // duration of 1 would arrive far sooner. The loop goes on to frame 80 to catch a second
    // arrival.
    for (frame = 1; frame <= 80; ++frame) {
        world.StepFrame(1.0 / 30);  // frames, not seconds, count
        if (frame == 32)
            target->transform().set_position({20, 0, 0});  // a moving end is followed
    }
    EXPECT_EQ(arrivedOnFrame, 64);
    EXPECT_EQ(arrivals, 1);
    EXPECT_FLOAT_EQ(go->transform().position().x, 20);
}

TEST_F(MotionEffectsTest, FollowerStopsWhenDisabledOrWhenItsTargetIsGone) {
    GameObject* start = GameObject::Create("start");
    GameObject* target = GameObject::Create("target");
    target->transform().set_position({10, 0, 0});
    GameObject* go = GameObject::Create("follower");
    auto* follower = go->AddComponent<Follower>();
    follower->SetTarget(&start->transform(), &target->transform(), 0, 1, nullptr);
    world.StepFrame(1.0 / 60);
    world.StepFrame(1.0 / 60);
    EXPECT_FLOAT_EQ(go->transform().position().x, 10);  // zero duration: there on the second frame
    // Deactivating the object clears the progress and the follow flag, so activating it again does
    // not resume the old flight. A new SetTarget call is needed for that.
    go->SetActive(false);
    EXPECT_FLOAT_EQ(follower->_currentDuration, 0);
    EXPECT_FALSE(follower->followTarget);
    go->SetActive(true);
    follower->SetTarget(&start->transform(), &target->transform(), 1, 1, nullptr);
    // The target disappears after SetTarget but before the next frame. The follower must neither
    // use it nor jump to the start at x 0, so x stays at the 10 left by the first flight.
    engine::DestroyImmediate(target);
    world.StepFrame(1.0 / 60);
    EXPECT_FLOAT_EQ(go->transform().position().x, 10);  // left where it was
}

// The page turns only when the front lies both right of and above the rig's origin; a zero or
// negative coordinate leaves its angle at 0. For (1,1) the front turns to -90, the mask takes half
// of that, -45, and the gradient stands at right angles to the mask, at 45.
TEST_F(MotionEffectsTest, CurlTurnsThePageAndPutsTheFoldBetween) {
    struct Case {
        Vector3 front;
        bool turns;
        float b;
    } cases[] = {
        {{1, 1, 0}, true, -90}, {{1, 0, 0}, false, 0}, {{0, 1, 0}, false, 0}, {{-1, 1, 0}, false, 0}};
    for (const Case& c : cases) {
        GameObject* rig = GameObject::Create("rig");
        auto* curl = rig->AddComponent<CurlEf>();
        GameObject* front = GameObject::Create("front", rig);
        GameObject* mask = GameObject::Create("mask");
        GameObject* grad = GameObject::Create("grad");
        curl->_Front = front;
        curl->_Mask = mask;
        curl->_GradOutter = grad;
        front->transform().set_localPosition(c.front);
        world.StepFrame(1.0 / 60);
        // The rig is moved to its stored position in each case, whether or not the page turns.
        EXPECT_EQ(rig->transform().position(), curl->_Pos);
        if (!c.turns) {
            EXPECT_FLOAT_EQ(front->transform().localEulerAngles().z, 0) << c.front.x << "," << c.front.y;
            continue;
        }
        EXPECT_FLOAT_EQ(front->transform().localEulerAngles().z, c.b);
        EXPECT_FLOAT_EQ(mask->transform().eulerAngles().z, c.b / 2);
        EXPECT_FLOAT_EQ(grad->transform().eulerAngles().z, c.b / 2 + 90);
        // The fold lies halfway between the rig's stored position and the front, and the mask and
        // the gradient share that place.
        Vector3 mid = (curl->_Pos + front->transform().position()) * 0.5f;
        EXPECT_NEAR(mask->transform().position().x, mid.x, 1e-4);
        EXPECT_NEAR(mask->transform().position().y, mid.y, 1e-4);
        EXPECT_EQ(grad->transform().position(), mask->transform().position());
    }
}

TEST_F(MotionEffectsTest, FireEffectRemovesItselfOneSecondAfterItsFirstFrame) {
    GameObject* go = GameObject::Create("fire");
    go->AddComponent<FireFX>();
    // The effect deletes its own object, so the raw pointer must not be used after the second run.
    // The weak reference turns false instead: still set after 54 frames, cleared by frame 66.
    engine::WeakRef<GameObject> ref(go);
    Run(0.9f);
    EXPECT_TRUE(ref);
    Run(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(MotionEffectsTest, GlidePathTakesItsDrawnPathAndReportsTheChosenWayPoint) {
    GameObject* go = GameObject::Create("glide");
    auto* path = go->AddComponent<TweenPath>();
    path->wayPoints = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    path->duration = 0.6f;
    auto* glide = go->AddComponent<GlidePathControl>();  // no camera: the points stay as drawn
    // The first frame hands the drawn points over to the glide component and removes the
    // TweenPath. The pointer to the path is dead from here on, so later checks go through the
    // glide component.
    world.StepFrame(1.0 / 60);
    EXPECT_EQ(go->GetComponent<TweenPath>(), nullptr);
    ASSERT_EQ(glide->wayPoints.size(), 3u);
    std::vector<std::string> calls;
    // The chosen way point is reported once, before the end of the path. The run of one second
    // outlasts the drawn duration of 0.6.
    glide->Do(
        1, [&] { calls.push_back("way point"); }, [&] { calls.push_back("done"); });
    Run(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"way point", "done"}));
    EXPECT_NEAR(go->transform().position().x, 3, 1e-4);
}

TEST_F(MotionEffectsTest, AnimationRelayCallsItsUserWhenSet) {
    auto* relay = GameObject::Create("anim")->AddComponent<AnimationEventCallback>();
    // With no callback set the call must do nothing. The count of 1 at the end therefore comes
    // from the second call alone.
    relay->OnAnimationFinished();
    int calls = 0;
    relay->onAnimationFinished = [&] { ++calls; };
    relay->OnAnimationFinished();
    EXPECT_EQ(calls, 1);
}

}  // namespace
