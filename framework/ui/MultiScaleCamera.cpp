/*
 * Turns a screen size into a camera's orthographic size and, for some policies, its aspect. Start
 * goes through the virtual Fit, so a derived class's rule applies on the first frame too. Fit
 * settles the camera and the aspect ratio, and Apply carries out the policy.
 */
#include "framework/ui/MultiScaleCamera.h"

#include "engine/core/Screen.h"

namespace VexaFramework {

void MultiScaleCamera::Start() {
    Fit(engine::Camera::main(), static_cast<float>(engine::Screen::width()),
        static_cast<float>(engine::Screen::height()));
}

void MultiScaleCamera::Fit(engine::Camera* camera, float screenWidth, float screenHeight) {
    if (!camera)
        camera = engine::Camera::main();
    if (!camera || screenHeight <= 0)
        return;
    Apply(camera, screenWidth / screenHeight);
}

void MultiScaleCamera::Apply(engine::Camera* camera, float s) {
    const float t = desiredWidth / desiredHeight;
    const float base = desiredHeight * 0.5f / pixelsToUnits;
    // With the default 1920 x 1080 at 100 pixels per unit, base is 5.4; a 4:3 screen gives fit
    // 7.2, which keeps the full 19.2 units of width in view.
    const float fit = base * (t / s);
    switch (scalePolicy) {
        case ScalePolicy::SHOW_ALL:
            return;
        case ScalePolicy::EXACT_FIT:
            camera->set_aspect(t);
            camera->orthographicSize = s >= t ? fit : base;
            return;
        case ScalePolicy::FIXED_WIDTH:
            camera->orthographicSize = fit;
            return;
        case ScalePolicy::FIXED_HEIGHT:
            camera->orthographicSize = base;
            return;
        case ScalePolicy::NO_BORDER:
            // This is the smaller of the two sizes, so the view is cropped rather than shown
            // beyond the design area.
            camera->orthographicSize = s >= t ? fit : base;
            return;
        case ScalePolicy::STRETCH:
            camera->set_aspect(t);
            camera->orthographicSize = base;
            return;
    }
    // Reached only by a value outside the enum.
    camera->orthographicSize = 0;
}

void MultiScaleCameraNestwell::Fit(engine::Camera* camera, float screenWidth, float screenHeight) {
    if (!camera)
        camera = engine::Camera::main();
    if (!camera || screenHeight <= 0 || scalePolicy == ScalePolicy::SHOW_ALL)
        return;
    const float s = screenWidth / screenHeight;
    if (s < desiredWidth / desiredHeight)
        scalePolicy = ScalePolicy::FIXED_WIDTH;
    Apply(camera, s);
}

}  // namespace VexaFramework
