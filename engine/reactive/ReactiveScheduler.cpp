#include "engine/reactive/ReactiveScheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace engine {

ReactiveScheduler::ReactiveScheduler(World& world) : world_(world) {
    world_.AddHook(FramePhase::AfterUpdate, [this] { RunAfterUpdate(); });
    world_.AddHook(FramePhase::AfterFixedStep, [this] { RunAfterFixedStep(); });
}

double ReactiveScheduler::DueTolerance(double now) {
    return 1e-6 + 4e-7 * std::fabs(now);
}

double ReactiveScheduler::Now(TimeSource source) const {
    const TimeState& t = world_.time();
    return source == TimeSource::Real ? static_cast<double>(t.realtimeSinceStartup)
                                      : static_cast<double>(t.time);
}

void ReactiveScheduler::AddTimer(float dueSeconds, float periodSeconds, TimeSource source,
                                 const Observer<int64_t>& observer) {
    Entry e(observer);
    e.source = source;
    e.startFrame = world_.time().frameCount;
    e.start = Now(source);
    if (periodSeconds > 0) {
        e.kind = Kind::Timer;
        e.period = static_cast<double>(periodSeconds);
    } else if (dueSeconds >= 0 && periodSeconds == 0) {
        e.kind = Kind::Timer;
        e.due = dueSeconds > 0 ? static_cast<double>(dueSeconds) : 0.0;
    } else {
        // A period of 0 or less that repeats: one tick per frame.
        e.kind = Kind::EveryUpdate;
        e.period = -1;
    }
    entries_.push_back(std::move(e));
}

void ReactiveScheduler::AddFrameTimer(int frames, const Observer<int64_t>& observer) {
    Entry e(observer);
    e.kind = Kind::Frames;
    e.startFrame = world_.time().frameCount;
    e.dueFrame = e.startFrame + (frames < 1 ? 1 : frames);
    entries_.push_back(std::move(e));
}

void ReactiveScheduler::AddEveryUpdate(const Observer<int64_t>& observer) {
    Entry e(observer);
    e.kind = Kind::EveryUpdate;
    e.startFrame = world_.time().frameCount;
    entries_.push_back(std::move(e));
}

void ReactiveScheduler::AddEveryFixedUpdate(const Observer<int64_t>& observer) {
    Entry e(observer);
    e.kind = Kind::EveryFixed;
    // Inside a fixed step (but before this scheduler's hook for it), that step is already running.
    e.startFrame = fixedSteps_ + ((world_.time().inFixedTimeStep && !inFixedHook_) ? 1 : 0);
    fixedEntries_.push_back(std::move(e));
}

void ReactiveScheduler::Bind(const OwnerRef& owner, Disposable d) {
    // Ended bindings are dropped when the list has doubled since it was last cleaned, so that a
    // bind costs the same however many there are.
    if (bindings_.size() >= bindingsCleanAt_) {
        std::erase_if(bindings_, [](const Binding& b) { return b.disposable.IsDisposed(); });
        bindingsCleanAt_ = std::max<size_t>(16, 2 * bindings_.size());
    }
    bindings_.push_back({owner, std::move(d)});
    // A new binding may have an owner that is already on its way out: the next sweep looks.
    sweptAt_ = 0;
}

size_t ReactiveScheduler::PendingCount() const {
    size_t n = 0;
    for (auto& e : entries_)
        if (!e.done && e.observer.IsActive())
            ++n;
    for (auto& e : fixedEntries_)
        if (!e.done && e.observer.IsActive())
            ++n;
    return n;
}

void ReactiveScheduler::Deliver(const Observer<int64_t>& o, int64_t value) {
    try {
        o.OnNext(value);
    } catch (...) {
        world_.ReportException(std::current_exception(), "reactive timer");
    }
}

void ReactiveScheduler::SweepBindings() {
    // No owner's life has changed since the last sweep: every binding left then is still bound.
    if (bindings_.empty() || sweptAt_ == AliveEpoch())
        return;
    sweptAt_ = AliveEpoch();
    // Disposing may add bindings: work on the ones there now.
    auto bindings = std::move(bindings_);
    bindings_.clear();
    for (auto& b : bindings) {
        if (b.disposable.IsDisposed())
            continue;
        if (!b.owner.IsAlive()) {
            b.disposable.Dispose();
            continue;
        }
        bindings_.push_back(std::move(b));
    }
    bindingsCleanAt_ = std::max<size_t>(16, 2 * bindings_.size());
}

void ReactiveScheduler::RunAfterUpdate() {
    SweepBindings();
    const int64_t frame = world_.time().frameCount;
    // Callbacks may subscribe (push_back): index the vector afresh after each delivery, and leave
    // entries added during this pass for the next frame.
    // An entry's observer is held by a handle of its own only while it is delivered to (a callback
    // may end the subscription or add entries); most entries are not due in a frame.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (entries_[i].done)
            continue;
        if (!entries_[i].observer.IsActive()) {
            entries_[i].done = true;
            continue;
        }
        if (frame <= entries_[i].startFrame)
            continue;
        switch (entries_[i].kind) {
            case Kind::Frames:
                if (frame >= entries_[i].dueFrame) {
                    const Observer<int64_t> o = entries_[i].observer;
                    entries_[i].done = true;
                    Deliver(o, 0);
                    o.OnCompleted();
                }
                break;
            case Kind::EveryUpdate: {
                const Observer<int64_t> o = entries_[i].observer;
                Deliver(o, entries_[i].period < 0 ? entries_[i].ticks++ : frame);
                break;
            }
            case Kind::Timer: {
                const double now = Now(entries_[i].source);
                const double elapsed = now - entries_[i].start;
                const double tolerance = DueTolerance(now);
                if (entries_[i].period <= 0) {
                    if (elapsed + tolerance >= entries_[i].due) {
                        const Observer<int64_t> o = entries_[i].observer;
                        entries_[i].done = true;
                        Deliver(o, 0);
                        o.OnCompleted();
                    }
                    break;
                }
                // The next tick is not due: the loop below would end at once.
                if (elapsed + tolerance < static_cast<double>(entries_[i].ticks + 1) * entries_[i].period)
                    break;
                const Observer<int64_t> o = entries_[i].observer;
                while (!entries_[i].done && o.IsActive()) {
                    const double due = static_cast<double>(entries_[i].ticks + 1) * entries_[i].period;
                    if (elapsed + tolerance < due)
                        break;
                    Deliver(o, entries_[i].ticks++);
                }
                break;
            }
            case Kind::EveryFixed:
                break;
        }
    }
    std::erase_if(entries_, [](const Entry& e) { return e.done || e.observer.subscription()->IsDisposed(); });
}

void ReactiveScheduler::RunAfterFixedStep() {
    ++fixedSteps_;
    inFixedHook_ = true;
    const size_t n = fixedEntries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (fixedEntries_[i].done)
            continue;
        const Observer<int64_t> o = fixedEntries_[i].observer;
        if (!o.IsActive()) {
            fixedEntries_[i].done = true;
            continue;
        }
        if (fixedSteps_ <= fixedEntries_[i].startFrame)
            continue;
        Deliver(o, fixedSteps_);
    }
    inFixedHook_ = false;
    std::erase_if(fixedEntries_,
                  [](const Entry& e) { return e.done || e.observer.subscription()->IsDisposed(); });
}

}  // namespace engine
