/*
 * Tests points and rays against the box in the object's local space, where it is axis-aligned
 * whatever its rotation, and maps normals and bounds back to the world. The collider joins its
 * world's registry when enabled. The registry sets and clears registry_, also when it is destroyed
 * first, so OnDisable and the destructor can both ask to unregister.
 */
#include "engine/core/BoxCollider2D.h"

#include <cmath>
#include <limits>

#include "engine/core/ColliderRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Counts across all worlds and is never reset, giving the registry a fixed order by construction.
uint64_t g_nextColliderIndex = 1;
}

BoxCollider2D::BoxCollider2D() : creationIndex_(g_nextColliderIndex++) {}

BoxCollider2D::~BoxCollider2D() {
    if (registry_)
        registry_->Unregister(this);
}

void BoxCollider2D::OnEnable() {
    if (GameObject* go = gameObject())
        go->world()->ServiceRef<ColliderRegistry>().Register(this);
}

void BoxCollider2D::OnDisable() {
    if (registry_)
        registry_->Unregister(this);
}

bool BoxCollider2D::OverlapPoint(Vector2 p) const {
    Vector3 local = transform()->InverseTransformPoint(Vector3(p.x, p.y, 0));
    // A collider scaled to nothing along an axis covers nothing.
    Vector3 s = transform()->lossyScale();
    if (s.x == 0 || s.y == 0)
        return false;
    // Keeps points on the edge inside despite rounding: a size of 1 reaches 0.50001 from the
    // centre, in local units.
    const float eps = 1e-5f;
    return std::fabs(local.x - offset.x) <= std::fabs(size.x) / 2 + eps &&
           std::fabs(local.y - offset.y) <= std::fabs(size.y) / 2 + eps;
}

bool BoxCollider2D::IntersectRay(Vector2 origin, Vector2 dir, float maxDistance, float& distance,
                                 Vector2& normal) const {
    const Transform& t = *transform();
    Vector3 s = t.lossyScale();
    if (s.x == 0 || s.y == 0)
        return false;
    if (OverlapPoint(origin)) {
        distance = 0;
        // No face is crossed from inside, so the normal points back along the ray.
        normal = -dir;
        return true;
    }
    if (dir.x == 0 && dir.y == 0)
        return false;
    // Slab test in the box's local space; the ray parameter is the same there, as the map is affine.
    Vector3 o = t.InverseTransformPoint(Vector3(origin.x, origin.y, 0));
    // Mapping two points cancels the translation. The result is not normalised, which keeps
    // distances in world units: at scale 2, a unit step is 0.5 locally, so a face 2 local units
    // away is at 4.
    Vector3 o2 = t.InverseTransformPoint(Vector3(origin.x + dir.x, origin.y + dir.y, 0));
    float d[2] = {o2.x - o.x, o2.y - o.y};
    float lo[2] = {offset.x - std::fabs(size.x) / 2, offset.y - std::fabs(size.y) / 2};
    float hi[2] = {offset.x + std::fabs(size.x) / 2, offset.y + std::fabs(size.y) / 2};
    float start[2] = {o.x, o.y};
    float tEnter = 0, tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0;
    for (int a = 0; a < 2; ++a) {
        // Parallel to this pair of faces: division is avoided, and the ray misses unless it starts
        // between them.
        if (std::fabs(d[a]) < 1e-12f) {
            if (start[a] < lo[a] || start[a] > hi[a])
                return false;
            continue;
        }
        float t1 = (lo[a] - start[a]) / d[a], t2 = (hi[a] - start[a]) / d[a];
        float sign = -1;  // entering through the low face: the normal points to -axis
        // A ray moving in the negative direction meets the high face first.
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        // The ray is in the box only once it is inside both slabs, so the later entry gives the
        // face that was hit.
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = a;
            enterSign = sign;
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit)
            return false;
    }
    if (enterAxis < 0 || tEnter > maxDistance)
        return false;
    distance = tEnter;
    // The face normal in the world: the local axis through the transform, normalised.
    Vector3 c = t.TransformPoint(Vector3{});
    // Subtracting the mapped origin leaves a pure direction, without the object's position.
    Vector3 axis = t.TransformPoint(enterAxis == 0 ? Vector3(enterSign, 0, 0) : Vector3(0, enterSign, 0)) - c;
    normal = Vector2(axis.x, axis.y).Normalized();
    return true;
}

Rect BoxCollider2D::WorldBounds() const {
    const Transform& t = *transform();
    float hx = size.x / 2, hy = size.y / 2;
    Vector2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    // Inverted infinite bounds let the first corner set all four sides.
    float x0 = std::numeric_limits<float>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    for (Vector2 c : corners) {
        Vector3 w = t.TransformPoint(Vector3(offset.x + c.x, offset.y + c.y, 0));
        x0 = std::min(x0, w.x);
        y0 = std::min(y0, w.y);
        x1 = std::max(x1, w.x);
        y1 = std::max(y1, w.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
