#pragma once
// A box that point queries and 2D ray casts find (Physics2D.h): `size` world units (scaled and
// rotated with the object) centred on `offset` in the object's local space. Only enabled colliders
// of active objects are found; they register themselves with their world's collider registry.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class ColliderRegistry;

class BoxCollider2D : public Component {
public:
    BoxCollider2D();
    ~BoxCollider2D() override;

    Vector2 size{1, 1};
    Vector2 offset;

    bool OverlapPoint(Vector2 worldPoint) const;
    // Where a ray from `origin` along the unit vector `direction` first meets the box: the
    // distance along the ray (0 when the origin is inside) and the surface normal there. False
    // when it misses within `maxDistance`.
    bool IntersectRay(Vector2 origin, Vector2 direction, float maxDistance, float& distance,
                      Vector2& normal) const;
    // The axis-aligned world rectangle around the box.
    Rect WorldBounds() const;
    uint64_t creationIndex() const { return creationIndex_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ColliderRegistry;
    ColliderRegistry* registry_ = nullptr;
    uint64_t creationIndex_;
};

}  // namespace engine
