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
#include <utility>

#include "engine/core/Disposable.h"
#include "framework/events/Signal.h"

namespace VexaFramework {

class TimeCounter : public std::enable_shared_from_this<TimeCounter> {
public:
    TimeCounter(float time, float interval);
    ~TimeCounter();
    TimeCounter(const TimeCounter&) = delete;
    TimeCounter& operator=(const TimeCounter&) = delete;

    // Hears every tick (with the remaining time) while the Connection lives and `owner` is alive.
    template <class C, class F>
    [[nodiscard]] Connection AddIntervalListener(C* owner, F&& listener) {
        return intervalCallBack.Connect(owner, std::forward<F>(listener));
    }
    // Stops ticking: ends the interval, sets the remaining time to 0, drops the listeners and
    // clears the pause.
    void Dispose();

    // Starts the interval when it is not running (a new phase from now).
    void StartTicking();
    bool IsTicking() const { return static_cast<bool>(_disPosable); }

    float currentTime() const { return _currentTime; }
    float interval() const { return _interval; }
    bool isPaused() const { return _isPause; }
    size_t listenerCount() const { return intervalCallBack.SlotCount(); }

    Signal<float> intervalCallBack{"intervalCallBack"};
    float _currentTime = 0;
    engine::Disposable _disPosable;
    bool _isPause = false;
    float _interval = 0;

private:
    void Tick();
};

}  // namespace VexaFramework
