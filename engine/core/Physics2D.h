#pragma once
// Point queries and ray casts against the box colliders of the current world. Hits are ordered by
// distance along the ray; ties (and every hit of a point query) by the order in which the
// colliders were made. `layerMask` selects objects by the bit of GameObject::layer.
//
//   Vector3 world = Camera::main()->ScreenToWorldPoint(Input::mousePosition());
//   if (RaycastHit2D hit = Physics2D::Raycast(world, Vector2::zero()))   // a point query
//       hit.collider->gameObject()->tag == "tile_slot";
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class BoxCollider2D;
class Transform;

struct RaycastHit2D {
    BoxCollider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
    Transform* transform() const;
};

class Physics2D {
public:
    static constexpr uint32_t AllLayers = 0xffffffffu;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The first collider (in creation order) that contains the point.
    static BoxCollider2D* OverlapPoint(Vector2 point, uint32_t layerMask = AllLayers);
    static std::vector<BoxCollider2D*> OverlapPointAll(Vector2 point, uint32_t layerMask = AllLayers);
    // The nearest hit along the ray. A zero direction is a point query at the origin (distance 0).
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Infinity,
                                uint32_t layerMask = AllLayers);
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = Infinity,
                                                uint32_t layerMask = AllLayers);
};

}  // namespace engine
