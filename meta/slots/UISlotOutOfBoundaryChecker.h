#pragma once
// Keeps a slot's icons on screen: the room's boundary rectangle, and the world position that pulls
// an icon whose lower-left corner lies outside it back onto the boundary's edge. One per lobby
// scene; `Instance` is the live one (none before the lobby builds it, none after it is gone).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
}

class UISlotOutOfBoundaryChecker : public engine::Component {
public:
    static UISlotOutOfBoundaryChecker* Instance();

    void Awake() override;
    void OnDestroy() override;

    // The world position for `target` that keeps its lower-left corner inside the boundary: its own
    // world position when the corner already lies inside (lower edges included, upper excluded),
    // else with x and y moved onto the boundary edge they crossed. z is kept.
    engine::Vector3 CheckOutOfBoundary(engine::RectTransform* target);
    // A rectangle's world extent, taking the pivot in its middle: the size scaled by the world
    // scale, placed with its centre at the world position.
    static engine::Rect RecttransformToWorldRect(engine::RectTransform* r);

    engine::WeakRef<engine::RectTransform> boundaryTransform;
    engine::Rect boundaryRect;
};
