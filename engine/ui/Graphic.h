#pragma once
// Base of the UI elements that draw (Image, Text). `color` is the element's own colour; buttons
// tint it and toggles fade it through separate multipliers, so game code that sets `color` never
// fights them. A graphic with raycastTarget catches touches over its rectangle (also when it is
// fully transparent: that is how invisible blockers work).
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DisplayList.h"

namespace engine {

class Canvas;
class RectTransform;

class RenderSystem;

// Where and how a graphic draws this frame (filled by the UI render pass).
struct UIDrawContext {
    DisplayList* list = nullptr;
    // When set, commands come from its reused slots (RenderSystem::AddCommand), so that a warm
    // frame of the UI allocates nothing and keeps nothing.
    RenderSystem* render = nullptr;
    float screenHeight = 0;    // to turn y-up screen pixels into the display list's y-down
    std::optional<Rect> clip;  // screen pixels, y up; nothing outside it shows
    float alpha = 1;           // canvas groups above, combined
    float pixelsPerUnit = 1;   // the canvas's scale factor
    std::string_view layer;    // the canvas's name (its object outlives the walk)
    int order = 0;             // the canvas's sorting order
    Rect rect;                 // the element's own rectangle, brought up to date for this frame

    // A fresh command at the end of the list (from the render system's slots when there is one).
    DrawCommand& AddCommand() const;
};

// Where a graphic lands on the screen this frame: the display list's y-down pixels, the final
// colour and the mirroring of its scale.
struct UIPlacement {
    Rect rect;
    float rotation = 0;
    Color color;
    bool flipX = false, flipY = false;
};

class Graphic : public Component {
public:
    static constexpr UIRole kUIRole = UIRole::Graphic;
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform();
    // The nearest enabled canvas above (or on) this object.
    Canvas* canvas() const;

    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    float fadeAlpha() const { return fadeAlpha_; }
    void SetFadeAlpha(float a) { fadeAlpha_ = a; }

    // For hit tests that look beyond the rectangle (an image's alpha threshold).
    virtual bool IsRaycastLocationValid(Vector2 localPoint) { return true; }
    virtual void Emit(const UIDrawContext& ctx) = 0;

protected:
    // Where this element's rectangle lands (top-left, y-down), with the final colour; false when
    // nothing would show (fully transparent or clipped away).
    bool Place(const UIDrawContext& ctx, UIPlacement& out);
    // A command of `kind` at `p`, named after this element and its canvas, added to the list.
    DrawCommand& AddCommand(const UIDrawContext& ctx, DrawKind kind, const UIPlacement& p);
    // The on-screen size of the rectangle in pixels.
    Vector2 ScreenSize();

private:
    Color tint_ = Color::white();
    float fadeAlpha_ = 1;
};

}  // namespace engine
