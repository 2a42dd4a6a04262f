#pragma once
// An orthographic camera looking down the z axis at the x-y plane. It shows `orthographicSize`
// world units above and below its position, and `aspect` times that to the left and right. The
// aspect follows the screen unless it is set. Screen points are in pixels with the origin at the
// bottom-left and y up, as Input reports them; the camera covers the whole screen.
//
// Camera::main() is the first enabled camera tagged "MainCamera" in the current world, or else
// the enabled camera with the lowest depth.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RenderSystem;

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    static Camera* main();

    float orthographicSize = 5;
    Color backgroundColor{0.12f, 0.12f, 0.16f, 1};
    // Cameras draw in order of depth, the lowest first; the lowest gives the clear colour.
    float depth = 0;
    // Bits of GameObject::layer that this camera draws.
    uint32_t cullingMask = 0xffffffffu;

    float aspect() const;
    void set_aspect(float value) { aspect_ = value; }
    // Lets the aspect follow the screen again.
    void ResetAspect() { aspect_ = 0; }
    bool aspectIsSet() const { return aspect_ > 0; }

    int pixelWidth() const;
    int pixelHeight() const;
    // The device's safe area in screen pixels (Screen::safeArea).
    Rect safeArea() const;

    // World point to screen pixels (origin bottom-left); z is the world z minus the camera's.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // Screen pixels (origin bottom-left) to the world; z is added to the camera's z.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // World point to viewport coordinates: (0, 0) bottom-left to (1, 1) top-right.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // The world rectangle the camera shows.
    Rect WorldBounds() const;
    // Screen pixels per world unit, horizontally and vertically (equal unless the aspect is set
    // to something other than the screen's).
    Vector2 PixelsPerUnit() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    float aspect_ = 0;
    RenderSystem* system_ = nullptr;
    uint64_t creationIndex_;
};

}  // namespace engine
