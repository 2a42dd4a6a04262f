/*
 * Draws a sprite over the element's rectangle and answers alpha-based hit tests. All images share
 * one ISpriteInfo pointer, which supplies the sprite sizes and pixel alpha that the rectangle
 * alone cannot give.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Must outlive its use here, or be reset to null through SetSpriteInfo first.
const ISpriteInfo* g_spriteInfo = nullptr;
}

void Image::SetSpriteInfo(const ISpriteInfo* info) {
    g_spriteInfo = info;
}
const ISpriteInfo* Image::spriteInfo() {
    return g_spriteInfo;
}

void Image::SetNativeSize() {
    Vector2 size;
    if (g_spriteInfo && g_spriteInfo->SpriteSize(sprite, size))
        rectTransform()->set_sizeDelta(size);
}

bool Image::IsRaycastLocationValid(Vector2 localPoint) {
    if (alphaHitTestMinimumThreshold <= 0 || !g_spriteInfo)
        return true;
    const Rect r = rectTransform()->rect();
    if (r.width <= 0 || r.height <= 0)
        return false;
    // The local origin is the pivot, so a centred rectangle 100 wide starts at x -50 and local x 0
    // becomes u 0.5.
    const Vector2 uv{(localPoint.x - r.x) / r.width, (localPoint.y - r.y) / r.height};
    return g_spriteInfo->AlphaAt(sprite, uv) >= alphaHitTestMinimumThreshold;
}

void Image::Emit(const UIDrawContext& ctx) {
    UIPlacement p;
    if (!Place(ctx, p))
        return;
    FillMethod method = FillMethod::None;
    float amount = 1;
    if (type == ImageType::Filled) {
        method = fillMethod;
        amount = Mathf::Clamp01(fillAmount);
        // Leave before AddCommand, which would already have put a command in the list.
        if (method != FillMethod::None && amount <= 0)
            return;
    }
    Vector2 native;
    if (preserveAspect && g_spriteInfo && g_spriteInfo->SpriteSize(sprite, native) && native.x > 0 &&
        native.y > 0 && p.rect.width > 0 && p.rect.height > 0) {
        const float aspect = native.x / native.y;
        const Vector2 center = p.rect.center();
        // Shrinks the side that is too long: a square sprite in a 200 by 100 rectangle gets 100 by
        // 100, around the same centre.
        if (p.rect.width / p.rect.height > aspect)
            p.rect.width = p.rect.height * aspect;
        else
            p.rect.height = p.rect.width / aspect;
        p.rect.x = center.x - p.rect.width * 0.5f;
        p.rect.y = center.y - p.rect.height * 0.5f;
    }
    DrawCommand& cmd = AddCommand(ctx, DrawKind::Sprite, p);
    cmd.sprite.assign(sprite);
    if (type == ImageType::Filled) {
        cmd.fillMethod = method;
        cmd.fillAmount = amount;
        cmd.fillOrigin = fillOrigin;
    }
}

}  // namespace engine
