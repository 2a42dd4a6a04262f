/*
 * Converts a UI element's screen position to a board point and passes other objects' positions
 * through, with a null object giving the zero vector.
 */
#include "level/flow/IngameScreenPoint.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

engine::Vector3 IngameScreenPoint::WorldPointOf(engine::GameObject* object) {
    if (!object)
        return {};
    return WorldPointOf(object, engine::Camera::main());
}

engine::Vector3 IngameScreenPoint::WorldPointOf(engine::GameObject* object, engine::Camera* camera) {
    if (!object)
        return {};
    const engine::Vector3 p = object->transform().position();
    if (!engine::RectTransform::Get(object))
        return p;
    if (!camera)
        return p;
    engine::Vector3 world = camera->ScreenToWorldPoint({p.x, p.y, 0});
    // Drops the depth that came from the camera, so the point lies in the board's plane.
    world.z = 0;
    return world;
}
