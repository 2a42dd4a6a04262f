/*
 * Counts down on an interval subscription whose callback holds a weak pointer, so the subscription
 * does not keep a removed counter alive.
 */
#include "framework/services/TimeCounter.h"

#include "engine/reactive/Observable.h"

namespace VexaFramework {

TimeCounter::TimeCounter(float time, float interval) : _currentTime(time), _interval(interval) {}

TimeCounter::~TimeCounter() {
    _disPosable.Dispose();
}

void TimeCounter::StartTicking() {
    if (_disPosable && !_disPosable.IsDisposed())
        return;
    std::weak_ptr<TimeCounter> weak = weak_from_this();
    _disPosable = engine::Observable::Interval(_interval).Subscribe([weak](int64_t) {
        if (auto self = weak.lock())
            self->Tick();  // keeps the counter alive while its listeners run
    });
}

void TimeCounter::Tick() {
    if (_isPause)
        return;
    // Tested before the subtraction, so listeners also hear the first value below 0: with time 1
    // and interval 1 they hear 0, then -1, and the third tick disposes.
    if (_currentTime < 0) {
        Dispose();
        return;
    }
    _currentTime -= _interval;
    intervalCallBack.Emit(_currentTime);
}

void TimeCounter::Dispose() {
    _disPosable.Dispose();
    _disPosable = engine::Disposable();
    _currentTime = 0;
    intervalCallBack.DisconnectAll();
    _isPause = false;
}

}  // namespace VexaFramework
