#pragma once
// Keeps an element at a fixed width-to-height ratio. EnvelopeParent sizes it, centred, just large
// enough to cover its parent's rectangle (a background that must fill every screen shape without
// being stretched: cropped at the sides or at top and bottom instead); FitInParent just small
// enough to fit inside it. Runs in LateUpdate, before the frame is drawn, so a resized screen is
// covered in the same frame.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class AspectRatioFitter : public Component {
public:
    enum class AspectMode : uint8_t { None = 0, FitInParent = 1, EnvelopeParent = 2 };

    AspectMode aspectMode = AspectMode::EnvelopeParent;
    float aspectRatio = 16.f / 9.f;  // width / height

    // The size for a parent of `parentSize` (the parent's size itself with None).
    Vector2 SizeFor(Vector2 parentSize) const;
    // Sizes and centres the element now.
    void Apply();
    void LateUpdate() override { Apply(); }
    void OnEnable() override { Apply(); }
};

}  // namespace engine
