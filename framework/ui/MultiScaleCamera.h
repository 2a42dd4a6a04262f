#pragma once
// Fits the main camera to a design size on its first frame. With T = desiredWidth /
// desiredHeight, S = the screen's width / height, base = desiredHeight * 0.5 / pixelsToUnits and
// fit = base * T / S:
//   SHOW_ALL      nothing changes
//   EXACT_FIT     aspect T, size fit when S >= T else base
//   FIXED_WIDTH   size fit
//   FIXED_HEIGHT  size base
//   NO_BORDER     size fit when S >= T else base
//   STRETCH       aspect T, size base
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"

namespace VexaFramework {

enum class ScalePolicy : int32_t {
    SHOW_ALL = 0,
    EXACT_FIT = 1,
    FIXED_WIDTH = 2,
    FIXED_HEIGHT = 3,
    NO_BORDER = 4,
    STRETCH = 5
};

class MultiScaleCamera : public engine::Component {
public:
    void Start() override;
    // Fits `camera` (the main camera when null) to a screen of the given size in pixels.
    virtual void Fit(engine::Camera* camera, float screenWidth, float screenHeight);

    float desiredWidth = 1920;
    float desiredHeight = 1080;
    float pixelsToUnits = 100;
    ScalePolicy scalePolicy = ScalePolicy::SHOW_ALL;

protected:
    void Apply(engine::Camera* camera, float screenAspect);
};

// The game's own fit: on a screen narrower than the design it always fits the width (and
// keeps FIXED_WIDTH as its policy), except with SHOW_ALL, which does nothing.
class MultiScaleCameraNestwell : public MultiScaleCamera {
public:
    void Fit(engine::Camera* camera, float screenWidth, float screenHeight) override;
};

}  // namespace VexaFramework
