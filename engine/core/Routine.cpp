/*
 * Starts a child routine inside its parent's co_await and records on a promise what the routine
 * waits for.
 */
#include "engine/core/Routine.h"

#include "engine/core/World.h"

namespace engine {

bool Routine::await_suspend(Handle parent) {
    auto& child = handle_.promise();
    child.parent = parent;
    parent.promise().wait = WaitKind::Child;
    parent.promise().child = handle_;
    // The child was created suspended, so this starts it. If it ends without waiting, the parent's
    // wait is undone and false lets the parent go on without suspending.
    handle_.resume();
    if (handle_.done()) {
        parent.promise().wait = WaitKind::None;
        parent.promise().child = {};
        return false;
    }
    return true;
}

void Routine::await_resume() {
    // An exception stored in the child's promise surfaces here, inside the parent.
    if (handle_ && handle_.promise().exception)
        std::rethrow_exception(handle_.promise().exception);
}

namespace detail {
void PrepareWait(Routine::promise_type& p, WaitKind kind, double amount, std::function<bool()> cond) {
    World& w = World::Current();
    const TimeState& t = w.time();
    p.wait = kind;
    p.condition = std::move(cond);
    p.frame = t.frameCount + 1;
    switch (kind) {
        case WaitKind::Frames:
            // At least one frame: at frame 10, amounts 0 and 1 both give 11.
            p.frame = t.frameCount + static_cast<int64_t>(amount < 1 ? 1 : amount);
            break;
        case WaitKind::Seconds:
            p.until = static_cast<double>(t.time) + amount;
            break;
        case WaitKind::RealSeconds:
            p.until = static_cast<double>(t.realtimeSinceStartup) + amount;
            break;
        default:
            break;
    }
}
}  // namespace detail

}  // namespace engine
