/*
 * Answers point and ray queries by walking the collider list of the current world in order. Each
 * query first filters by activity and layer, then leaves the geometry to the collider itself. The
 * walk is linear, and the results are plain pointers to colliders that the caller does not own.
 */
#include "engine/core/Physics2D.h"

#include <algorithm>

#include "engine/core/BoxCollider2D.h"
#include "engine/core/ColliderRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Null when there is no current world or it has no collider registry; each query then returns its
// empty result.
const std::vector<BoxCollider2D*>* Colliders() {
    World* w = World::CurrentOrNull();
    if (!w)
        return nullptr;
    const ColliderRegistry* reg = w->PeekService<ColliderRegistry>();
    return reg ? &reg->colliders() : nullptr;
}

bool Selectable(const BoxCollider2D* c, uint32_t mask) {
    if (!c->isActiveAndEnabled())
        return false;
    int layer = c->gameObject()->layer;
    // A layer outside 0..31 gets no bit, as shifting a 32-bit value that far is undefined, so even
    // AllLayers does not select it. Layer 5 gives the bit 32.
    uint32_t bit = (layer >= 0 && layer < 32) ? (1u << layer) : 0u;
    return (mask & bit) != 0;
}
}  // namespace

Transform* RaycastHit2D::transform() const {
    return collider ? collider->transform() : nullptr;
}

BoxCollider2D* Physics2D::OverlapPoint(Vector2 point, uint32_t layerMask) {
    auto* list = Colliders();
    if (!list)
        return nullptr;
    for (BoxCollider2D* c : *list)
        if (Selectable(c, layerMask) && c->OverlapPoint(point))
            return c;
    return nullptr;
}

std::vector<BoxCollider2D*> Physics2D::OverlapPointAll(Vector2 point, uint32_t layerMask) {
    std::vector<BoxCollider2D*> out;
    if (auto* list = Colliders())
        for (BoxCollider2D* c : *list)
            if (Selectable(c, layerMask) && c->OverlapPoint(point))
                out.push_back(c);
    return out;
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                uint32_t layerMask) {
    std::vector<RaycastHit2D> hits;
    auto* list = Colliders();
    if (!list)
        return hits;
    Vector2 dir = direction.Normalized();
    for (BoxCollider2D* c : *list) {
        if (!Selectable(c, layerMask))
            continue;
        RaycastHit2D h;
        if (!c->IntersectRay(origin, dir, distance, h.distance, h.normal))
            continue;
        h.collider = c;
        // The distance counts along the normalized direction: from (1, 0) along (4, 0), a hit at
        // distance 3 lies at (4, 0).
        h.point = origin + dir * h.distance;
        hits.push_back(h);
    }
    // Stable: equal distances keep the creation order of the registry.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    return hits;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask) {
    RaycastHit2D best;
    auto* list = Colliders();
    if (!list)
        return best;
    Vector2 dir = direction.Normalized();
    for (BoxCollider2D* c : *list) {
        if (!Selectable(c, layerMask))
            continue;
        float d;
        Vector2 n;
        if (!c->IntersectRay(origin, dir, distance, d, n))
            continue;
        // Strictly nearer, so on a tie the earlier collider stays, the same one RaycastAll puts
        // first. `!best` lets the first hit in, since best.distance starts at 0.
        if (!best || d < best.distance) {
            best.collider = c;
            best.distance = d;
            best.normal = n;
            best.point = origin + dir * d;
        }
    }
    return best;
}

}  // namespace engine
