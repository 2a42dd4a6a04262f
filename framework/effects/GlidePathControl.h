#pragma once
// A flight along a path drawn in the template. When the object wakes the path is taken from the
// TweenPath on the same object, its way points turned into screen coordinates by the main
// camera, and the TweenPath removed; each Do flies the stored path anew.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Tween.h"
#include "framework/effects/TweenPath.h"

class GlidePathControl : public engine::Component {
public:
    void Awake() override;

    void Do(std::function<void()> onComplete);
    // Also calls OnWayPointChange when the way point with index wayPointIndex is reached.
    void Do(int32_t wayPointIndex, std::function<void()> OnWayPointChange, std::function<void()> onComplete);

    std::vector<engine::Vector3> wayPoints;
    float duration = 0;
    float delay = 0;
    engine::PathType pathType = engine::PathType::Linear;
    PathMode pathMode = PathMode::Ignore;

private:
    // Takes the path from a TweenPath on the object; false when there is none.
    bool TakePath();
    engine::Tween Fly(std::function<void()> onComplete);
    bool taken_ = false;
};
