/*
 * Adds zoom steps onto the live scale, so they accumulate; Awake must read the starting scale
 * first, as it is the lower bound.
 */
#include "framework/ui/UIZoom.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace VexaFramework {

void UIZoom::Awake() {
    initialScale = transform()->localScale();
}

void UIZoom::Update() {
    if (deltaF == fFormerValue)
        return;
    engine::Vector3 s = transform()->localScale() + engine::Vector3{1, 1, 1} * (zoomSpeed * deltaF);
    auto clamp = [](float v, float lo, float hi) { return std::min(std::max(v, lo), hi); };
    s = {clamp(s.x, initialScale.x, initialScale.x * maxZoom),
         clamp(s.y, initialScale.y, initialScale.y * maxZoom),
         clamp(s.z, initialScale.z, initialScale.z * maxZoom)};
    transform()->set_localScale(s);
    // One change gives one step: deltaF going from 1 to 3 adds 0.3 per axis once at the default
    // speed.
    fFormerValue = deltaF;
}

}  // namespace VexaFramework
