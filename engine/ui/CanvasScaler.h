#pragma once
// Scales a root canvas to the screen. ScaleWithScreenSize keeps the reference layout (1920 x 1080
// units) and blends between fitting its width (match 0) and its height (match 1) in log space, so
// that a canvas matched to width is 1920 units wide on every screen; ConstantPixelSize uses a
// fixed scale factor.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class ScaleMode : uint8_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;  // ConstantPixelSize

    // Screen pixels per canvas unit for a screen of that size.
    float ComputeScale(Vector2 screenSize) const;
};

}  // namespace engine
