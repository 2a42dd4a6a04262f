/*
 * Flies an object to a point along a curve bent by one control point beside the straight line.
 * Without any distance to cover, a timer of the same length stands in, so the completion still
 * comes after the duration.
 */
#include "framework/effects/BezierMoveTween.h"

#include "engine/core/GameObject.h"
#include "engine/reactive/Observable.h"
#include "engine/render/Tweens.h"

namespace {
// The engine's tolerance for equal points (distance below 1e-5).
bool SamePoint(engine::Vector3 a, engine::Vector3 b) {
    return (a - b).SqrMagnitude() < 1e-10f;
}
}  // namespace

engine::Vector3 BezierMoveTween::ControlPoint(engine::Vector3 from, engine::Vector3 to, float height,
                                              float midRate, bool isLeft) {
    // The sum is scaled, so a rate of 0.5 gives the midpoint.
    engine::Vector3 mid = (from + to) * midRate;
    // From (0,0) to (4,0) with height 2 and rate 0.5, left gives (2,2) and right gives (2,-2).
    engine::Vector3 d = (isLeft ? to - mid : mid - to).Normalized() * height;
    return mid + engine::Vector3(-d.y, d.x, d.z);
}

void BezierMoveTween::PlayBezier(engine::Vector3 from, engine::Vector3 to, float height, float duration,
                                 std::function<void()> onComplete, float midRate, bool isLeft) {
    if (SamePoint(from, to)) {
        engine::Observable::Timer(duration)
            .Subscribe([done = std::move(onComplete)] {
                if (done)
                    done();
            })
            .AddTo(this);
        return;
    }
    engine::Vector3 control = ControlPoint(from, to, height, midRate, isLeft);
    // The argument from only shapes the control point; the flight starts where the object stands.
    engine::Tweens::Path(transform(), {control, to}, duration, engine::PathType::CatmullRom, 10)
        .SetEase(engine::Ease::Linear)
        .OnComplete([done = std::move(onComplete)] {
            if (done)
                done();
        });
}
