#pragma once
// One countdown: every `_interval` seconds of game time (the first tick one interval after it
// starts) it takes `_interval` off its remaining time and tells its listeners the new value. The
// remaining time is a 32-bit float, as the board's timings are written for it: a 0.3 s lock in
// 0.1 s ticks reads 0.2, 0.1, a hair above 0 and only then below 0, so it ends on the fourth tick.
//
// While paused, ticks are dropped without shifting the tick phase. At the first tick that finds
// the remaining time below 0 the counter stops (Dispose) and calls nobody. A stopped counter
// shows 0 and has no listeners; TimeManager starts it again on RefreshTime, AddTime or Add.
#include <memory>

#include "engine/core/Disposable.h"
#include "framework/events/ListenerList.h"

namespace VexaFramework {

class TimeCounter : public std::enable_shared_from_this<TimeCounter> {
public:
    using ListenerDelegate = Delegate<void(float)>;

    TimeCounter(float time, float interval);
    ~TimeCounter();
    TimeCounter(const TimeCounter&) = delete;
    TimeCounter& operator=(const TimeCounter&) = delete;

    void AddIntervalListener(const ListenerDelegate& listener) { intervalCallBack.AddUnique(listener); }
    void RemoveIntervalListener(const ListenerDelegate& listener) { intervalCallBack.RemoveLast(listener); }
    // Stops ticking: ends the interval, sets the remaining time to 0, drops the listeners and
    // clears the pause.
    void Dispose();

    // Starts the interval when it is not running (a new phase from now).
    void StartTicking();
    bool IsTicking() const { return static_cast<bool>(_disPosable); }

    float currentTime() const { return _currentTime; }
    float interval() const { return _interval; }
    bool isPaused() const { return _isPause; }
    size_t listenerCount() const { return intervalCallBack.size(); }

    ListenerList<void(float)> intervalCallBack;
    float _currentTime = 0;
    engine::Disposable _disPosable;
    bool _isPause = false;
    float _interval = 0;

private:
    void Tick();
};

}  // namespace VexaFramework
