// Timers, intervals and per-frame streams on the manual clock; subjects, observable values and
// subscriptions that end with their owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/reactive/Reactive.h"

using namespace engine;

namespace {

// Steps a World through frames of chosen length and checks in which frame timers, intervals and
// per-frame streams call back, then covers subjects, operators and reactive properties, which
// deliver inside the call that feeds them. The Observable factories take no world: a timer made
// after a local `World w` is driven by `w.StepFrame`, although the fixture's world exists too.
// Callbacks write to locals captured by reference, so the test reads its results once the frames
// have run. Subscriptions end by completion, by Dispose or together with the owner given to AddTo.
struct Owner : Component {};

std::string Tagged(const char* tag, int v) {
    std::string s(tag);
    s += std::to_string(v);
    return s;
}

class ReactiveTest : public ::testing::Test {
protected:
    // Steps frames of `dt` until `done` or `maxFrames`; returns the 1-based frame it became true.
    template <class F>
    int FramesUntil(double dt, F done, int maxFrames = 200) {
        for (int i = 1; i <= maxFrames; ++i) {
            world.StepFrame(dt);
            if (done())
                return i;
        }
        return -1;
    }
    World world;
};

TEST_F(ReactiveTest, TimerFiresInTheFirstFrameAtWhichItsTimeHasPassed) {
    struct Case {
        double frame;
        float seconds;
        int expectedFrame;
    };
    // A timer fires in the first frame whose summed time reaches it, not in the nearest one: with
    // frames of 0.25 s, 0.3 s has not passed after frame 1 (0.25) but has after frame 2 (0.5).
    const Case cases[] = {
        {0.1, 0.f, 1},         // never in the frame of the subscription
        {0.1, 0.05f, 1},       //
        {0.1, 0.3f, 3},        // 0.1 + 0.1 + 0.1 reaches 0.3f in float
        {0.1, 1.f, 10},        // ten frames of 0.1 reach 1 s despite float sums
        {1.0 / 60, 0.5f, 30},  //
        {1.0 / 60, 0.02f, 2},  // the turn step's 20 ms delay at 60 frames per second
        {0.0167, 0.0167f, 1},  //
        {0.25, 0.3f, 2},       //
    };
    for (const Case& c : cases) {
        World w;
        w.StepFrame(0.7);  // the timer counts from its subscription, not from the start
        int firedAt = -1, frame = 0;
        bool completed = false;
        Observable::Timer(c.seconds).Subscribe([&] { firedAt = frame; }, [&] { completed = true; });
        // `frame` counts from 1 and the callback reads it by reference while StepFrame runs. The
        // loop's own ++frame still follows the step that fires, so only `firedAt` holds the right
        // frame; it stays -1 if nothing fires in 100 frames.
        for (frame = 1; frame <= 100 && firedAt < 0; ++frame) w.StepFrame(c.frame);
        EXPECT_EQ(firedAt, c.expectedFrame) << c.seconds << " s in frames of " << c.frame;
        EXPECT_TRUE(completed);
        // A one-shot timer must leave the scheduler once it has fired, or finished entries would
        // pile up there.
        EXPECT_EQ(w.GetService<ReactiveScheduler>()->PendingCount(), 0u);
    }
}

TEST_F(ReactiveTest, IntervalTicksOncePerPeriodAndTheCallerCountsDownInFloat) {
    // The countdown of the game's timed states: take the interval from a float each tick, tell
    // the listeners, and stop at the tick that finds the time below 0.
    struct Case {
        float start, interval;
        double frame;
        int framesPerTick;
        int listenerCalls;  // values heard before the counter stops
        int endsOnCall;     // the first call that hears 0 or less
    };
    // For 0.25 by 0.1 the listener hears about 0.15, 0.05 and -0.05: three values, the third being
    // the first at or below 0. The fourth tick finds the time negative and stops without a value.
    const Case cases[] = {
        {0.3f, 0.1f, 0.1, 1, 4, 4},   // 0.2, 0.1, a hair above 0 in float, then below
        {0.25f, 0.1f, 0.1, 1, 3, 3},  // about 0.15, 0.05, -0.05
        {3.f, 1.f, 0.25, 4, 4, 3},    // 2, 1, 0, -1
    };
    for (const Case& c : cases) {
        World w;
        float current = c.start;
        std::vector<float> heard;
        std::vector<int> tickFrames;
        int frame = 0;
        // Declared before the subscription is made so that the callback can capture it and dispose
        // its own subscription from inside a tick. That relies on the first tick coming a period
        // later, after the assignment.
        Disposable sub;
        sub = Observable::Interval(c.interval).Subscribe([&](int64_t index) {
            tickFrames.push_back(frame);
            EXPECT_EQ(index, static_cast<int64_t>(tickFrames.size()) - 1);
            // The check comes before the subtraction, so the value that drops below 0 is still
            // heard and the stop happens one tick later. With 3 by 1 the values 2, 1, 0 and -1 are
            // heard, and the fifth tick disposes.
            if (current < 0) {
                sub.Dispose();
                return;
            }
            current -= c.interval;
            heard.push_back(current);
        });
        for (frame = 1; frame <= 100; ++frame) w.StepFrame(c.frame);
        EXPECT_TRUE(sub.IsDisposed());
        ASSERT_EQ(static_cast<int>(heard.size()), c.listenerCalls) << c.start << " by " << c.interval;
        // Index of the first value at or below 0. It equals the size of `heard` if there is none,
        // so the 1-based result would then lie past the last call.
        int firstEnd = 0;
        while (firstEnd < static_cast<int>(heard.size()) && heard[static_cast<size_t>(firstEnd)] > 0)
            ++firstEnd;
        EXPECT_EQ(firstEnd + 1, c.endsOnCall) << c.start << " by " << c.interval;
        // Tick k belongs to frame (k + 1) * framesPerTick: with a 1 s interval and 0.25 s frames,
        // ticks 0, 1 and 2 come in frames 4, 8 and 12. A drifting schedule would show here.
        for (size_t k = 0; k < tickFrames.size(); ++k)
            EXPECT_EQ(tickFrames[k], static_cast<int>(k + 1) * c.framesPerTick) << "tick " << k;
    }
}

TEST_F(ReactiveTest, IntervalDeliversEveryTickThatFellDueInALongFrame) {
    std::vector<int64_t> ticks;
    Observable::Interval(0.1f).Subscribe([&](int64_t i) { ticks.push_back(i); });
    world.StepFrame(0.05);
    EXPECT_TRUE(ticks.empty());
    world.StepFrame(0.3);  // 0.35 s: ticks due at 0.1, 0.2 and 0.3
    EXPECT_EQ(ticks, (std::vector<int64_t>{0, 1, 2}));
    // The rhythm stays tied to the subscription, not to the frame that caught up: the 0.05 s
    // beyond the third tick counts towards the fourth, due at 0.4 s.
    world.StepFrame(0.05);  // 0.4 s
    EXPECT_EQ(ticks.size(), 4u);
}

TEST_F(ReactiveTest, ScaledTimersStopWithTheTimeScaleAndRealTimersDoNot) {
    int scaled = 0, real = 0, realTimer = 0;
    Observable::Interval(0.1f).Subscribe([&] { ++scaled; });
    Observable::Interval(0.1f, TimeSource::Real).Subscribe([&] { ++real; });
    Observable::Timer(0.2f, TimeSource::Real).Subscribe([&] { ++realTimer; });
    // With a scale of 0 the scaled clock stands still while frames go on, so three frames bring
    // the real interval three ticks and the real 0.2 s timer its single call.
    world.time().timeScale = 0;
    for (int i = 0; i < 3; ++i) world.StepFrame(0.1);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(real, 3);
    EXPECT_EQ(realTimer, 1);
    world.time().timeScale = 0.5f;
    // Four frames of 0.1 s at half scale add 0.2 s of scaled time, which is two ticks. The real
    // interval adds four to its earlier three.
    for (int i = 0; i < 4; ++i) world.StepFrame(0.1);
    EXPECT_EQ(scaled, 2);
    EXPECT_EQ(real, 7);
}

TEST_F(ReactiveTest, FrameTimersAndPerFrameStreamsStartWithTheNextFrame) {
    world.time().fixedDeltaTime = 0.02f;
    std::vector<int64_t> updates, fixedSteps;
    int frameTimer = -1, frame = 0;
    Observable::EveryUpdate().Take(3).Subscribe([&](int64_t f) { updates.push_back(f); });
    Observable::EveryFixedUpdate().Subscribe([&](int64_t s) { fixedSteps.push_back(s); });
    Observable::TimerFrame(2).Subscribe([&] { frameTimer = frame; });
    // Taken after subscribing but before any step. EveryUpdate hands out the frame count of the
    // running frame, so its first value is base + 1; a value at base would mean it ran in the
    // frame of the subscription.
    const int64_t base = world.time().frameCount;
    for (frame = 1; frame <= 5; ++frame) world.StepFrame(0.05);  // 2, 3, 2, 3, 2 fixed steps
    EXPECT_EQ(updates, (std::vector<int64_t>{base + 1, base + 2, base + 3}));
    EXPECT_EQ(frameTimer, 2);
    // Five frames of 0.05 s make 0.25 s, which holds twelve whole steps of 0.02 s; the remaining
    // 0.01 s is carried, not run.
    EXPECT_EQ(fixedSteps.size(), 12u);
}

TEST_F(ReactiveTest, SubscriptionBoundToItsOwnerEndsWhenTheOwnerIsDestroyedOrRecycled) {
    // mode 0: Destroy (deferred) in the frame before the tick; 1: recycled by a pool; 2: the
    // component alone is destroyed.
    for (int mode = 0; mode < 3; ++mode) {
        World w;
        auto* go = GameObject::Create("owner");
        auto* owner = go->AddComponent<Owner>();
        Subject<int> subject;
        int timerCalls = 0, subjectCalls = 0, intervalCalls = 0;
        // The timer and the subject hang on the component and the interval on the game object, so
        // mode 2 can tell the two kinds of owner apart. The timer is due in the second frame,
        // after the owner has gone in each mode.
        Observable::Timer(0.2f).Subscribe([&] { ++timerCalls; }).AddTo(owner);
        Observable::Interval(0.1f).Subscribe([&] { ++intervalCalls; }).AddTo(go);
        subject.Subscribe([&](int) { ++subjectCalls; }).AddTo(owner);
        w.StepFrame(0.1);
        EXPECT_EQ(intervalCalls, 1);
        subject.OnNext(1);
        EXPECT_EQ(subjectCalls, 1);
        if (mode == 0)
            Destroy(go);
        if (mode == 1)
            go->BumpGenerationRecursive();
        if (mode == 2)
            Destroy(owner);
        subject.OnNext(2);  // same frame: the object still exists but is on its way out
        EXPECT_EQ(subjectCalls, 1) << "mode " << mode;
        for (int i = 0; i < 5; ++i) w.StepFrame(0.1);
        EXPECT_EQ(timerCalls, 0) << "mode " << mode;
        // Destroying the component alone leaves its game object alive, so the interval goes on:
        // one tick before and five after make 6. In the other modes it stops at 1.
        EXPECT_EQ(intervalCalls, mode == 2 ? 6 : 1) << "mode " << mode;
        EXPECT_EQ(subject.ObserverCount(), 0u);
    }
}

TEST_F(ReactiveTest, CompositeAndPlainDisposablesBoundToAnOwnerAreDisposedWithIt) {
    auto* go = GameObject::Create("owner");
    bool plainDisposed = false;
    Disposable::Create([&] { plainDisposed = true; }).AddTo(go);
    // The test keeps its own share of the bag, so the bag can still be examined after the owner
    // that disposed it is gone.
    auto bag = std::make_shared<CompositeDisposable>();
    int ticks = 0;
    Observable::Interval(0.1f).Subscribe([&] { ++ticks; }).AddTo(*bag);
    Disposable(bag).AddTo(go);
    world.StepFrame(0.1);
    EXPECT_EQ(ticks, 1);
    Destroy(go);
    // Destroy is deferred, so frames must run before the results are read; without the disposal
    // these two would bring two more ticks.
    world.StepFrame(0.1);
    world.StepFrame(0.1);
    EXPECT_TRUE(plainDisposed);
    EXPECT_TRUE(bag->IsDisposed());
    EXPECT_EQ(ticks, 1);
    bool late = false;
    bag->Add(Disposable::Create([&] { late = true; }));
    EXPECT_TRUE(late) << "a disposed bag disposes what is added to it";
}

TEST_F(ReactiveTest, SubjectDeliversInOrderAndHonoursChangesDuringDelivery) {
    Subject<int> s;
    std::vector<std::string> log;
    Disposable second;
    s.Subscribe([&](int v) {
        log.push_back(Tagged("a", v));
        second.Dispose();  // the later subscriber hears nothing of this value
        // A subscriber added during delivery does not hear the value being delivered, so the log
        // holds "a1" without "late1".
        s.Subscribe([&](int w) { log.push_back(Tagged("late", w)); });
    });
    second = s.Subscribe([&](int v) { log.push_back(Tagged("b", v)); });
    s.OnNext(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1"}));
    log.clear();
    bool completed = false;
    s.Subscribe([] {}, [&] { completed = true; });
    s.OnCompleted();
    // Completion ends the subject for good: this value reaches neither "a" nor "late", though
    // neither was disposed.
    s.OnNext(2);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(log.empty());
}

TEST_F(ReactiveTest, OperatorsFilterMapAndEnd) {
    Subject<int> s;
    std::vector<std::string> got;
    bool completed = false;
    s.AsObservable()
        .Where([](int v) { return v % 2 == 0; })
        .Select([](int v) { return std::to_string(v * 10); })
        .Skip(1)
        .Take(2)
        .Subscribe([&](const std::string& v) { got.push_back(v); }, [&] { completed = true; });
    // The even values become "20", "40", "60" and so on. Skip drops "20", and Take completes on
    // "60" when v is 6, so 7 to 10 find no subscriber.
    for (int v = 1; v <= 10; ++v) s.OnNext(v);
    EXPECT_EQ(got, (std::vector<std::string>{"40", "60"}));
    EXPECT_TRUE(completed);
    EXPECT_EQ(s.ObserverCount(), 0u) << "a finished subscription leaves the subject";
}

TEST_F(ReactiveTest, ReactivePropertyGivesTheCurrentValueThenChanges) {
    ReactiveProperty<int> moves{20};
    std::vector<int> seen;
    moves.Subscribe([&](int m) { seen.push_back(m); });
    moves.SetValue(19);
    moves.SetValue(19);  // no change, no notice
    moves = 18;
    EXPECT_EQ(seen, (std::vector<int>{20, 19, 18}));

    int first = -1;
    // The property replays its current value on subscription, so First has its value and ends
    // before Subscribe returns; no later change is needed.
    moves.AsObservable().First().Subscribe([&](int m) { first = m; });
    EXPECT_EQ(first, 18);
    EXPECT_EQ(moves.Changes().source() != nullptr, true);

    ReactiveProperty<int> copy = moves;
    copy.SetValue(1);
    EXPECT_EQ(seen.back(), 18) << "a copy has no subscribers of the original";

    bool completed = false;
    moves.Subscribe([] {}, [&] { completed = true; });
    // Disposing completes the subscribers and lets them go, but the property still stores values:
    // 5 can be read back while `seen` stays at 18.
    moves.Dispose();
    moves.SetValue(5);
    EXPECT_TRUE(completed);
    EXPECT_EQ(moves.Value(), 5);
    EXPECT_EQ(seen.back(), 18);
    EXPECT_FALSE(moves.HasObservers());
}

TEST_F(ReactiveTest, ThrottleFirstFramePassesOneValuePerWindow) {
    Subject<Unit> clicks;
    std::vector<int64_t> passed;
    clicks.AsObservable().ThrottleFirstFrame(5).Subscribe([&] { passed.push_back(world.time().frameCount); });
    // The step comes first, so both clicks of a pass carry the same frame count. Counting passes
    // from 1, clicks get through in 1, 6 and 11; the second click of a frame falls into the window
    // the first one opened.
    for (int f = 0; f < 12; ++f) {
        world.StepFrame(0.016);
        clicks.OnNext({});
        clicks.OnNext({});
    }
    ASSERT_EQ(passed.size(), 3u);
    EXPECT_EQ(passed[1] - passed[0], 5);
    EXPECT_EQ(passed[2] - passed[1], 5);
}

TEST_F(ReactiveTest, ExceptionInATimerIsReportedAndOtherTimersStillFire) {
    std::vector<std::string> reported;
    // The handler must be set before the step, as the exception is caught and handed over while
    // the timers run. Both timers fall due in the same frame, so the second shows that the throw
    // did not cut that round short.
    world.onException = [&](std::exception_ptr, const std::string& where) { reported.push_back(where); };
    int other = 0;
    Observable::Timer(0.1f).Subscribe([] { throw std::runtime_error("boom"); });
    Observable::Timer(0.1f).Subscribe([&] { ++other; });
    world.StepFrame(0.1);
    EXPECT_EQ(reported, (std::vector<std::string>{"reactive timer"}));
    EXPECT_EQ(other, 1);
}

}  // namespace
