#pragma once
// Where the frame loop takes its time from: the real clock in the window, a manual clock that
// tests advance by hand, and a free-running clock that advances simulated time by a fixed amount
// per frame as fast as the machine allows (benchmarks, headless automatic play).
#include <chrono>

namespace engine {

class IClock {
public:
    virtual ~IClock() = default;
    // Seconds since the clock started.
    virtual double Now() = 0;
    // Called once per frame by the frame loop, after the frame's time was read.
    virtual void OnFrameEnd() {}
    // True when the frame loop should pace frames to real time.
    virtual bool Paced() const { return false; }
};

class RealClock : public IClock {
public:
    RealClock() : start_(std::chrono::steady_clock::now()) {}
    double Now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    bool Paced() const override { return true; }

private:
    std::chrono::steady_clock::time_point start_;
};

class ManualClock : public IClock {
public:
    double Now() override { return now_; }
    void Advance(double seconds) { now_ += seconds; }
    void Set(double seconds) { now_ = seconds; }

private:
    double now_ = 0;
};

class FreeRunningClock : public IClock {
public:
    explicit FreeRunningClock(double frameSeconds = 1.0 / 60.0) : step_(frameSeconds) {}
    double Now() override { return now_; }
    void OnFrameEnd() override { now_ += step_; }
    double frameSeconds() const { return step_; }

private:
    double now_ = 0;
    double step_;
};

}  // namespace engine
