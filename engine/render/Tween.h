#pragma once
// Handles to running tweens and sequences. Make tweens with the factories of Tweens (Tweens.h);
// a handle only points at one: it reads inactive once the tween has completed or was killed,
// and every call on an inactive handle does nothing. Setters return the handle for chaining:
//
//   Tweens::LocalMove(t, {0, 0, 0}, 0.6f).SetEase(Ease::OutExpo).OnComplete([this] { EnableButtons(); });
//
//   Sequence s = Tweens::CreateSequence();
//   s.Append(Tweens::Scale(top, 1.f, 0.08f).SetEase(Ease::Linear))
//    .Join(Tweens::LocalMoveY(charA, -19.f, 0.4f).SetEase(Ease::OutCirc))
//    .AppendInterval(0.08f)
//    .AppendCallback([] { ... });
//
// Timing: a tween made in frame N first advances in frame N + 1, in the AfterLateUpdate phase,
// by that frame's delta time (or the unscaled one after SetUpdate(true)); its delay runs first;
// it completes in the first frame at which its delay and duration (times its loops) have passed.
// Callbacks: OnStart once, when the delay has passed and the start value is taken; OnUpdate after
// each frame's value is applied; OnStepComplete at the end of every loop; OnComplete once, last.
// Kill(false) stops a tween where it stands and calls nothing; Kill(true) jumps to its end
// state and calls what its completion would have called. A tween whose target (the object it
// animates, or the one given to SetTarget) is destroyed or recycled stops silently, calling
// nothing. A tween inside a sequence is driven by the sequence: set its options before adding it.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/render/Ease.h"

namespace engine {

class TweenManager;
class GameObject;
class Component;
class Transform;

enum class LoopType : uint8_t { Restart = 0, Yoyo = 1 };

// How a path runs through its waypoints: straight segments, a Catmull-Rom curve through them,
// or cubic Bezier segments (waypoints in groups of three: first control, second control, end).
enum class PathType : uint8_t { Linear = 0, CatmullRom = 1, CubicBezier = 2 };

class Tween {
public:
    Tween() = default;

    // Made and not yet completed or killed.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    // Duration of one loop (of a sequence: of its content so far), without the delay.
    float Duration() const;
    int Loops() const;
    int CompletedLoops() const;
    // Time played since the delay ended, over all loops.
    float Elapsed() const;

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // loops -1: for ever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: run on unscaled time (ignores Time::timeScale).
    Tween& SetUpdate(bool ignoreTimeScale);
    // Round every applied value to whole units.
    Tween& SetSnapping(bool snapping);
    // The object whose life this tween follows and by which KillByTarget finds it.
    Tween& SetTarget(GameObject* target);
    Tween& SetTarget(Component* target);

    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnStepComplete(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    // Paths: called with the index of each waypoint as the mover passes it.
    Tween& OnWaypointChange(std::function<void(int)> fn);

    void Kill(bool complete = false);
    void Complete() { Kill(true); }

protected:
    friend class TweenManager;
    friend struct TweenAccess;
    Tween(std::weak_ptr<TweenManager> manager, uint32_t index, uint32_t generation)
        : manager_(std::move(manager)), index_(index), generation_(generation) {}
    std::weak_ptr<TweenManager> manager_;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

// A timeline of tweens, intervals and callbacks, played as one tween. Content can be added until
// the sequence starts playing; tweens added must not have started (add them as you make them).
class Sequence : public Tween {
public:
    Sequence() = default;

    // At the end of what is there so far.
    Sequence& Append(Tween tween);
    // At the start of the last thing appended, joined or inserted.
    Sequence& Join(Tween tween);
    // At `atSeconds` from the start of the sequence.
    Sequence& Insert(float atSeconds, Tween tween);
    Sequence& AppendInterval(float seconds);
    // Shifts everything there so far later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

private:
    friend class TweenManager;
    using Tween::Tween;
};

}  // namespace engine
