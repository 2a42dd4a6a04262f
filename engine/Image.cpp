/*
 * Draws a sprite as one display-list command and decides whether a point hits its visible part.
 * Sprite sizes and alpha come from a single ISpriteInfo pointer shared by all images and not owned
 * here; while it is null, native sizing and aspect fitting do nothing and every point counts as a
 * hit.
 */
#include "engine/Image.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace engine {

namespace {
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
    // Turns the point into a fraction of the rect: with r.x = -50 and a width of 100, x = 0 gives
    // 0.5. The test above keeps an empty rect from dividing by zero.
    const Vector2 uv{(localPoint.x - r.x) / r.width, (localPoint.y - r.y) / r.height};
    return g_spriteInfo->AlphaAt(sprite, uv) >= alphaHitTestMinimumThreshold;
}

void Image::Emit(const UIDrawContext& ctx) {
    DrawCommand cmd;
    if (!PrepareCommand(ctx, DrawKind::Sprite, cmd))
        return;
    cmd.sprite = sprite;
    if (type == ImageType::Filled) {
        cmd.fillMethod = fillMethod;
        cmd.fillAmount = Mathf::Clamp01(fillAmount);
        cmd.fillOrigin = fillOrigin;
        if (cmd.fillMethod != FillMethod::None && cmd.fillAmount <= 0)
            return;
    }
    Vector2 native;
    if (preserveAspect && g_spriteInfo && g_spriteInfo->SpriteSize(sprite, native) && native.x > 0 &&
        native.y > 0 && cmd.rect.width > 0 && cmd.rect.height > 0) {
        const float aspect = native.x / native.y;
        // The centre is read before the rect shrinks, so the sprite stays in the middle. A square
        // sprite in a 200 by 100 rect becomes 100 wide and its left edge moves 50 to the right.
        const Vector2 center = cmd.rect.center();
        if (cmd.rect.width / cmd.rect.height > aspect)
            cmd.rect.width = cmd.rect.height * aspect;
        else
            cmd.rect.height = cmd.rect.width / aspect;
        cmd.rect.x = center.x - cmd.rect.width * 0.5f;
        cmd.rect.y = center.y - cmd.rect.height * 0.5f;
    }
    ctx.list->commands.push_back(std::move(cmd));
}

}  // namespace engine
