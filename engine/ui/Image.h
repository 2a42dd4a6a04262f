#pragma once
// A sprite drawn over the element's rectangle, multiplied by its colour. An empty sprite name draws
// a plain rectangle of the colour. Filled images draw a part of the sprite (fillMethod,
// fillAmount 0..1, fillOrigin) for gauges and timers; preserveAspect fits the sprite inside the
// rectangle without stretching it. With alphaHitTestMinimumThreshold above 0, touches on pixels
// more transparent than the threshold pass through.
//
// Sprite sizes and pixel alpha come from whoever owns the art (the render system installs an
// ISpriteInfo); without one, preserveAspect and the alpha test have nothing to go on and do nothing.
#include <cstdint>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class ISpriteInfo {
public:
    virtual ~ISpriteInfo() = default;
    // The sprite's size in pixels; false for an unknown sprite.
    virtual bool SpriteSize(const std::string& sprite, Vector2& size) const = 0;
    // Alpha (0..1) at a point of the sprite, uv from its lower-left corner (0..1).
    virtual float AlphaAt(const std::string& sprite, Vector2 uv) const = 0;
};

enum class ImageType : uint8_t { Simple = 0, Filled = 3 };

class Image : public Graphic {
public:
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool preserveAspect = false;
    float alphaHitTestMinimumThreshold = 0;

    // Sizes the rectangle to the sprite's own size.
    void SetNativeSize();

    bool IsRaycastLocationValid(Vector2 localPoint) override;
    void Emit(const UIDrawContext& ctx) override;

    // Not owned; nullptr removes it.
    static void SetSpriteInfo(const ISpriteInfo* info);
    static const ISpriteInfo* spriteInfo();
};

}  // namespace engine
