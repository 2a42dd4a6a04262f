#pragma once
// Runs the timers and per-frame streams of one world on its frame hooks (one per world, made on
// first use). Game code uses the factories of Observable; this is their engine side.
//
// Frame semantics (the manual clock in tests follows them exactly):
// - Timers, intervals, frame timers and EveryUpdate fire in the AfterUpdate phase: after every
//   component's Update, before routines resume and before LateUpdate.
// - Nothing fires in the frame in which it was subscribed; the earliest is the next frame.
// - Times count from the subscription, on the scaled clock (Time::time, stops while the time scale
//   is 0) or the real clock (Time::realtimeSinceStartup).
// - A one-shot timer of s seconds fires in the first frame in which s seconds have passed.
//   Tick k (k = 1, 2, ...) of an interval of p seconds is due once k x p seconds have passed; a
//   frame in which several ticks fell due delivers all of them, in order. Ticks carry their index
//   from 0. The interval itself does no arithmetic on the game's values: a countdown that takes
//   0.1 from a float each tick does so in its own callback.
// - "Have passed" allows a few float steps of the clock (see DueTolerance), so that ten 0.1 s
//   frames make the 1 s that ten 0.1 s ticks are due at, although neither sum is exact in float.
// - EveryFixedUpdate fires after each fixed step (AfterFixedStep), from the first fixed step that
//   begins after the subscription.
// - Bindings (AddTo) are checked before any delivery, so nothing is delivered to a subscription
//   whose owner was destroyed or recycled, even in the frame of its destruction.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Disposable.h"
#include "engine/reactive/Stream.h"

namespace engine {

class World;

enum class TimeSource : uint8_t { Scaled = 0, Real = 1 };

class ReactiveScheduler {
public:
    explicit ReactiveScheduler(World& world);
    ReactiveScheduler(const ReactiveScheduler&) = delete;
    ReactiveScheduler& operator=(const ReactiveScheduler&) = delete;

    // periodSeconds 0: one shot after dueSeconds; else ticks every periodSeconds from the start.
    void AddTimer(float dueSeconds, float periodSeconds, TimeSource source,
                  const Observer<int64_t>& observer);
    // Fires once, `frames` frames later (at least the next frame).
    void AddFrameTimer(int frames, const Observer<int64_t>& observer);
    // The frame count, each frame.
    void AddEveryUpdate(const Observer<int64_t>& observer);
    // The number of fixed steps run since this scheduler was made, after each fixed step.
    void AddEveryFixedUpdate(const Observer<int64_t>& observer);
    // Disposes `d` when `owner` is destroyed or recycled (checked each frame).
    void Bind(const OwnerRef& owner, Disposable d);

    // Timers and per-frame subscriptions still waiting (tests).
    size_t PendingCount() const;

    // How far before its due time a tick still counts as due, at clock reading `now`.
    static double DueTolerance(double now);

private:
    enum class Kind : uint8_t { Timer = 0, Frames = 1, EveryUpdate = 2, EveryFixed = 3 };
    struct Entry {
        explicit Entry(const Observer<int64_t>& o) : observer(o) {}
        Observer<int64_t> observer;
        Kind kind = Kind::Timer;
        TimeSource source = TimeSource::Scaled;
        double start = 0;
        double due = 0;
        double period = 0;
        int64_t ticks = 0;
        int64_t startFrame = 0;  // frame (or fixed step) count at the subscription
        int64_t dueFrame = 0;
        bool done = false;
    };
    struct Binding {
        OwnerRef owner;
        Disposable disposable;
    };

    double Now(TimeSource source) const;
    void RunAfterUpdate();
    void RunAfterFixedStep();
    void SweepBindings();
    void Deliver(const Observer<int64_t>& o, int64_t value);

    World& world_;
    std::vector<Entry> entries_;
    std::vector<Entry> fixedEntries_;
    std::vector<Binding> bindings_;
    size_t bindingsCleanAt_ = 16;
    uint64_t sweptAt_ = 0;  // the AliveEpoch of the last sweep that found every binding bound
    int64_t fixedSteps_ = 0;
    bool inFixedHook_ = false;
};

}  // namespace engine
