/*
 * Derives a sprite's centre, size, angle and mirroring from its object's transform and passes them
 * to the render context. WorldBounds starts from the same placement, so it matches what is drawn.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/RenderContext.h"

namespace engine {

SpriteRenderer::WorldPlacement SpriteRenderer::ComputeWorldPlacement() const {
    const Transform& t = *transform();
    Vector3 c = t.TransformPoint(Vector3{});
    Vector3 ex = t.TransformPoint(Vector3(1, 0, 0)) - c;
    Vector3 ey = t.TransformPoint(Vector3(0, 1, 0)) - c;
    // A mirrored transform is drawn as a flip of x; the rotation is read from the unmirrored axis.
    bool mirrored = ex.x * ey.y - ex.y * ey.x < 0;
    // At x scale -1, ex is (-1, 0) and is turned back to (1, 0): angle 0 plus a flip, not a half
    // turn.
    Vector3 axis = mirrored ? -ex : ex;
    float rotation = (axis.x == 0 && axis.y == 0) ? 0.f : std::atan2(axis.y, axis.x) * Mathf::Rad2Deg;
    float lenX = std::sqrt(ex.x * ex.x + ex.y * ex.y), lenY = std::sqrt(ey.x * ey.x + ey.y * ey.y);
    return {c, lenX * size.x, lenY * size.y, rotation, mirrored};
}

Rect SpriteRenderer::WorldBounds() const {
    WorldPlacement p = ComputeWorldPlacement();
    float r = p.rotation * Mathf::Deg2Rad;
    // A 2 by 1 sprite at 90 degrees covers 1 by 2.
    float c = std::fabs(std::cos(r)), s = std::fabs(std::sin(r));
    float w = std::fabs(p.width) * c + std::fabs(p.height) * s;
    float h = std::fabs(p.width) * s + std::fabs(p.height) * c;
    return {p.center.x - w / 2, p.center.y - h / 2, w, h};
}

void SpriteRenderer::Draw(RenderContext& context) {
    if (sprite.empty())
        return;
    WorldPlacement w = ComputeWorldPlacement();
    SpritePlacement p;
    p.center = w.center;
    p.width = w.width;
    p.height = w.height;
    p.rotation = w.rotation;
    p.color = color;
    // Two flips cancel out: a flipped sprite on a mirrored object is drawn unflipped.
    p.flipX = flipX != w.mirrored;
    p.flipY = flipY;
    context.AddSprite(sprite, p);
}

}  // namespace engine
