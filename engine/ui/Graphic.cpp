/*
 * Turns a UI element's local rectangle into a draw command. Place computes the screen rectangle,
 * tint and flips and rejects what would not show; AddCommand copies an accepted placement into the
 * list with the context's layer and order.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() {
    return RectTransform::Ensure(gameObject());
}

Canvas* Graphic::canvas() const {
    // Finds the nearest enabled canvas, which may be a nested one rather than the root.
    for (const Transform* t = gameObject() ? &gameObject()->transform() : nullptr; t; t = t->parent())
        for (auto* c : t->gameObject()->GetComponents<Canvas>())
            if (c->enabled())
                return c;
    return nullptr;
}

Vector2 Graphic::ScreenSize() {
    Rect r = rectTransform()->GetScreenRect();
    return {r.width, r.height};
}

DrawCommand& UIDrawContext::AddCommand() const {
    if (render)
        return render->AddCommand(*list);
    return list->commands.emplace_back();
}

bool Graphic::Place(const UIDrawContext& ctx, UIPlacement& out) {
    const Transform& t = gameObject()->transform();
    const Rect r = ctx.rect;
    const Vector3 center = t.TransformPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0});
    const Vector3 ls = t.lossyScale();
    // Sizes drop the sign of the scale; a mirrored axis is reported through flipX and flipY
    // instead.
    const Vector2 size{std::fabs(r.width * ls.x), std::fabs(r.height * ls.y)};
    const float rotation = t.worldRotationZ();
    Rect bounds{center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
    if (rotation != 0) {
        const float rad = rotation * Mathf::Deg2Rad;
        const float c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
        // The upright box around the rotated rectangle, used only for culling: 100 x 20 turned by
        // 90 degrees gives 20 x 100.
        const Vector2 half{(size.x * c + size.y * s) * 0.5f, (size.x * s + size.y * c) * 0.5f};
        bounds = {center.x - half.x, center.y - half.y, half.x * 2, half.y * 2};
    }
    // Culled when it only touches the clip (a hundredth of a pixel, for rounding).
    if (ctx.clip && !ctx.clip->Overlaps(
                        {bounds.x + 0.01f, bounds.y + 0.01f, bounds.width - 0.02f, bounds.height - 0.02f}))
        return false;
    // Own colour, tint, fade and inherited alpha multiply, so any one of them at zero skips the
    // draw; out is then left untouched.
    Color c = color * tint_;
    c.a *= fadeAlpha_ * ctx.alpha;
    if (c.a <= 0)
        return false;
    // Stays unrotated, with y turned to count from the top: on a 1080 high screen, centre 1000 and
    // height 40 give 60.
    out.rect = {center.x - size.x * 0.5f, ctx.screenHeight - (center.y + size.y * 0.5f), size.x, size.y};
    out.rotation = rotation;
    out.color = c;
    out.flipX = ls.x < 0;
    out.flipY = ls.y < 0;
    return true;
}

DrawCommand& Graphic::AddCommand(const UIDrawContext& ctx, DrawKind kind, const UIPlacement& p) {
    DrawCommand& cmd = ctx.AddCommand();
    cmd.kind = kind;
    cmd.rect = p.rect;
    cmd.rotation = p.rotation;
    cmd.color = p.color;
    cmd.flipX = p.flipX;
    cmd.flipY = p.flipY;
    cmd.layer.assign(ctx.layer);
    cmd.order = ctx.order;
    // Records which object the command came from.
    cmd.source = gameObject()->GetInstanceID();
    cmd.sourceName.assign(gameObject()->name());
    cmd.ui = true;
    return cmd;
}

}  // namespace engine
