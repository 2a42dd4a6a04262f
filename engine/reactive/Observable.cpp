/*
 * Each factory captures only its arguments; the world is looked up when someone subscribes, and
 * its ReactiveScheduler then receives the observer. A stream can therefore be built before a world
 * exists.
 */
#include "engine/reactive/Observable.h"

#include "engine/core/World.h"

namespace engine {

int64_t CurrentFrameCount() {
    World* w = World::CurrentOrNull();
    return w ? w->time().frameCount : 0;
}

namespace {
template <class Add>
Stream<int64_t> Scheduled(Add add) {
    return Stream<int64_t>([add](const Observer<int64_t>& o) {
        World* w = World::CurrentOrNull();
        // Without a world the observer gets neither a value nor a completion.
        if (!w)
            return;
        add(w->ServiceRef<ReactiveScheduler>(), o);
    });
}
}  // namespace

Stream<int64_t> Observable::Timer(float seconds, TimeSource source) {
    return Scheduled([seconds, source](ReactiveScheduler& s, const Observer<int64_t>& o) {
        // A negative delay must become 0, since AddTimer would treat it as a repeating per-frame
        // entry.
        s.AddTimer(seconds < 0 ? 0.f : seconds, 0.f, source, o);
    });
}

Stream<int64_t> Observable::TimerFrame(int frames) {
    return Scheduled(
        [frames](ReactiveScheduler& s, const Observer<int64_t>& o) { s.AddFrameTimer(frames, o); });
}

Stream<int64_t> Observable::Interval(float period, TimeSource source) {
    return Scheduled([period, source](ReactiveScheduler& s, const Observer<int64_t>& o) {
        // A period of 0 would mean one shot to AddTimer; -1 selects per-frame ticks counted from
        // 0.
        s.AddTimer(0.f, period > 0 ? period : -1.f, source, o);
    });
}

Stream<int64_t> Observable::EveryUpdate() {
    return Scheduled([](ReactiveScheduler& s, const Observer<int64_t>& o) { s.AddEveryUpdate(o); });
}

Stream<int64_t> Observable::EveryFixedUpdate() {
    return Scheduled([](ReactiveScheduler& s, const Observer<int64_t>& o) { s.AddEveryFixedUpdate(o); });
}

}  // namespace engine
