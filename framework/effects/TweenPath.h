#pragma once
// A path drawn in a template: the way points and timing of a flight, read (and then removed)
// by the component that flies it (GlidePathControl).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Tween.h"

// How a path mover turns along the path (kept with the path; our flights do not turn).
enum class PathMode : uint8_t { Ignore = 0, Full3D = 1, TopDown2D = 2, Sidescroller2D = 3 };

class TweenPath : public engine::Component {
public:
    std::vector<engine::Vector3> wayPoints;
    float duration = 1;
    float delay = 0;
    engine::PathType pathType = engine::PathType::Linear;
    PathMode pathMode = PathMode::Ignore;
};
