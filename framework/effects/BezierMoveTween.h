#pragma once
// A curved flight through one control point: the object flies from where it stands to `to`,
// bulging `height` units to the left of the direction of travel (isLeft) or to the right.
//
//   fx->GetComponent<BezierMoveTween>()->PlayBezier(from, to, 2, 0.8f, [=] { Arrived(); }, 0.5f, true);
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Tween.h"

class BezierMoveTween : public engine::Component {
public:
    // When from and to are the same point the object stays and onComplete runs after `duration`.
    // The flight and the timer end with the object: onComplete never runs after it is gone.
    void PlayBezier(engine::Vector3 from, engine::Vector3 to, float height, float duration,
                    std::function<void()> onComplete, float midRate, bool isLeft);

    // The curve's control point for these arguments.
    static engine::Vector3 ControlPoint(engine::Vector3 from, engine::Vector3 to, float height, float midRate,
                                        bool isLeft);
};
