/*
 * Converts points between the world and screen pixels for an orthographic camera, and registers
 * the camera with its world's RenderSystem while it is enabled. The conversions share
 * PixelsPerUnit, which rests on aspect and the screen size, so a change there moves points in both
 * directions alike. OnDisable and the destructor both unregister, but only while system_ is set.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
uint64_t g_nextCameraIndex = 1;
}

Camera::Camera() : creationIndex_(g_nextCameraIndex++) {}

Camera::~Camera() {
    if (system_)
        system_->UnregisterCamera(this);
}

Camera* Camera::main() {
    World* w = World::CurrentOrNull();
    if (!w)
        return nullptr;
    RenderSystem* rs = w->PeekService<RenderSystem>();
    return rs ? rs->mainCamera() : nullptr;
}

float Camera::aspect() const {
    if (aspect_ > 0)
        return aspect_;
    int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.f;
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}
Rect Camera::safeArea() const {
    return Screen::safeArea();
}

Vector2 Camera::PixelsPerUnit() const {
    // A zero or negative size is raised to a tiny positive one, so the divisions below stay finite
    // in size.
    float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    float h = static_cast<float>(pixelHeight()), w = static_cast<float>(pixelWidth());
    // On a 1920 x 1080 screen with size 5 the aspect is 1.78, which gives 1920 / 17.78 = 108
    // across and 1080 / 10 = 108 up. With the aspect set to 1 it gives 192 across and still 108
    // up.
    return {w / (2 * size * aspect()), h / (2 * size)};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 cam = transform() ? transform()->position() : Vector3{};
    Vector2 ppu = PixelsPerUnit();
    float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    return {(world.x - cam.x) * ppu.x + w / 2, (world.y - cam.y) * ppu.y + h / 2, world.z - cam.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector3 cam = transform() ? transform()->position() : Vector3{};
    Vector2 ppu = PixelsPerUnit();
    float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    return {cam.x + (screen.x - w / 2) / ppu.x, cam.y + (screen.y - h / 2) / ppu.y, cam.z + screen.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 s = WorldToScreenPoint(world);
    float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    return {w > 0 ? s.x / w : 0, h > 0 ? s.y / h : 0, s.z};
}

Rect Camera::WorldBounds() const {
    Vector3 cam = transform() ? transform()->position() : Vector3{};
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    return {cam.x - halfW, cam.y - halfH, 2 * halfW, 2 * halfH};
}

void Camera::OnEnable() {
    if (GameObject* go = gameObject())
        go->world()->ServiceRef<RenderSystem>().RegisterCamera(this);
}

void Camera::OnDisable() {
    if (system_)
        system_->UnregisterCamera(this);
}

}  // namespace engine
