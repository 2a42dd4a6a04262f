#pragma once
// Streams made by the frame clock: one-shot timers, intervals, frame delays and per-frame streams,
// all delivered on the main thread by the current world's ReactiveScheduler (its header states the
// exact frame semantics). Each Subscribe starts its own timer.
//
//   Observable::Timer(0.02f).Subscribe([this] { ExecuteLogic(); }).AddTo(this);
//   Observable::Interval(1.f).Subscribe([this](int64_t) { Tick(); }).AddTo(this);
//   Observable::Interval(1.f, TimeSource::Real)   // ignores the time scale
#include <cstdint>

#include "engine/reactive/ReactiveScheduler.h"
#include "engine/reactive/Stream.h"

namespace engine {

class Observable {
public:
    // 0 once `seconds` have passed, then completion.
    static Stream<int64_t> Timer(float seconds, TimeSource source = TimeSource::Scaled);
    // 0, `frames` frames later (at least the next frame), then completion.
    static Stream<int64_t> TimerFrame(int frames = 1);
    // 0, 1, 2, ... once per `period` seconds since the subscription; never completes. A period of
    // 0 or less ticks every frame.
    static Stream<int64_t> Interval(float period, TimeSource source = TimeSource::Scaled);
    // The frame count, every frame from the next one.
    static Stream<int64_t> EveryUpdate();
    // The count of fixed steps, after every fixed step from the next one.
    static Stream<int64_t> EveryFixedUpdate();
};

}  // namespace engine
