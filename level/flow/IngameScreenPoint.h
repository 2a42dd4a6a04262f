#pragma once
// Where an object of the in-level screen lies on the board: UI elements live in screen pixels,
// the board in world units of the main camera. Flights from or to a button or an icon aim at the
// board point under the element.
#include "engine/core/Math.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

class IngameScreenPoint {
public:
    // The world point of the object: for a UI element (it has a RectTransform) the main camera's
    // world point under its screen position, at z 0; for any other object its own position.
    // With no main camera a UI element's screen position is returned unchanged.
    static engine::Vector3 WorldPointOf(engine::GameObject* object);
    // The same with the main camera looked up by the caller, once for many objects.
    static engine::Vector3 WorldPointOf(engine::GameObject* object, engine::Camera* camera);
};
