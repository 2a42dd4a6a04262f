/*
 * Derives the pixels per canvas unit from the screen size, falling back to 1 for sizes or factors
 * that are not positive.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace engine {

float CanvasScaler::ComputeScale(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize)
        return scaleFactor > 0 ? scaleFactor : 1.f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.f;
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    const float match = Mathf::Clamp01(matchWidthOrHeight);
    // A 3840 x 1080 screen against 1920 x 1080 has logs 1 and 0; match 0.5 gives 2^0.5, about
    // 1.41.
    return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, match));
}

}  // namespace engine
