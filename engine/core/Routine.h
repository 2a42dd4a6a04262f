#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   Routine Blink(SpriteRenderer* r) {
//       for (int i = 0; i < 3; ++i) { r->set_enabled(!r->enabled()); co_await WaitForSeconds(0.1f); }
//   }
//   component->StartCoroutine(Blink(renderer));
//
// A routine runs at once up to its first co_await. It may await another Routine, which then runs
// to its end before the caller goes on. Its frame is destroyed when it ends or when its owner is
// disabled or destroyed, so it never resumes on a dead component.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace engine {

enum class WaitKind : uint8_t {
    None,
    NextFrame,
    Frames,
    Seconds,
    RealSeconds,
    FixedStep,
    EndOfFrame,
    Until,
    While,
    Child
};

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        int64_t frame = 0;  // frame number at or after which NextFrame/Frames resume
        double until = 0;   // scaled or real time at which Seconds/RealSeconds resume
        std::function<bool()> condition;
        std::coroutine_handle<promise_type> child;
        std::coroutine_handle<promise_type> parent;
        std::exception_ptr exception;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    ~Routine() { Destroy(); }

    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it as a child of the awaiting one.
    bool await_ready() const noexcept { return !handle_; }
    bool await_suspend(Handle parent);
    void await_resume();

private:
    void Destroy() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace detail {
// Fills in the wait of the awaiting routine; the scheduler reads it.
void PrepareWait(Routine::promise_type& p, WaitKind kind, double amount, std::function<bool()> cond);
}  // namespace detail

struct WaitAwaiter {
    WaitKind kind;
    double amount = 0;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        detail::PrepareWait(h.promise(), kind, amount, std::move(condition));
    }
    void await_resume() const noexcept {}
};

// Resumes after the given scaled seconds (Time::timeScale applies).
inline WaitAwaiter WaitForSeconds(float s) {
    return {WaitKind::Seconds, s, {}};
}
// Resumes after the given real seconds, whatever the time scale.
inline WaitAwaiter WaitForSecondsRealtime(float s) {
    return {WaitKind::RealSeconds, s, {}};
}
// Resumes in the next frame, after Update.
inline WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 1, {}};
}
// Resumes `n` frames later, after Update.
inline WaitAwaiter WaitFrames(int n) {
    return {WaitKind::Frames, static_cast<double>(n), {}};
}
// Resumes after the next fixed step.
inline WaitAwaiter WaitForFixedUpdate() {
    return {WaitKind::FixedStep, 0, {}};
}
// Resumes at the end of this frame, after rendering.
inline WaitAwaiter WaitForEndOfFrame() {
    return {WaitKind::EndOfFrame, 0, {}};
}
// Resumes after Update in the first frame in which the condition holds (checked from next frame).
inline WaitAwaiter WaitUntil(std::function<bool()> c) {
    return {WaitKind::Until, 0, std::move(c)};
}
inline WaitAwaiter WaitWhile(std::function<bool()> c) {
    return {WaitKind::While, 0, std::move(c)};
}

}  // namespace engine
