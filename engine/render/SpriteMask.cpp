/*
 * Keeps the mask registered with its world's render system while enabled, and computes the world
 * rectangle that DrawCamera converts to pixels.
 */
#include "engine/render/SpriteMask.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

SpriteMask::~SpriteMask() {
    if (system_)
        system_->UnregisterMask(this);
}

Rect SpriteMask::WorldRect() const {
    const Transform& t = *transform();
    Vector3 scale = t.lossyScale();
    Vector3 c = t.TransformPoint(Vector3(offset.x, offset.y, 0));
    // Absolute values keep a mirrored object's rectangle positive: size 2 at scale -3 gives width
    // 6.
    float w = std::fabs(size.x * scale.x), h = std::fabs(size.y * scale.y);
    return {c.x - w / 2, c.y - h / 2, w, h};
}

void SpriteMask::OnEnable() {
    if (GameObject* go = gameObject())
        go->world()->ServiceRef<RenderSystem>().RegisterMask(this);
}

void SpriteMask::OnDisable() {
    if (system_)
        system_->UnregisterMask(this);
}

}  // namespace engine
