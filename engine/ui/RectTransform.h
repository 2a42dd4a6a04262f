#pragma once
// The rectangle of a UI element, as a component next to the object's Transform. The element's
// rectangle follows its parent's: its corners are pinned to the anchors (fractions of the parent's
// rectangle, anchorMin to anchorMax), grown by sizeDelta, and its pivot sits at anchoredPosition
// from the anchors' reference point. The Transform stays the truth for where the element is:
// each time the rectangle is brought up to date the local position is written from
// anchoredPosition, and a local position that someone else changed meanwhile (a tween, a
// SetParent that keeps the world position) is taken over into anchoredPosition. A rectangle is
// therefore always right after a setter, and after any move of its Transform.
//
// Units: canvas units below a canvas (1920 wide at the reference layout). The root canvas places
// its Transform so that world positions of UI elements are screen pixels with the origin at the
// bottom-left, the same points that touches report.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform : public Component {
public:
    static constexpr UIRole kUIRole = UIRole::RectTransform;
    enum class Axis : uint8_t { Horizontal = 0, Vertical = 1 };

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition();
    void set_anchorMin(Vector2 v);
    void set_anchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void set_pivot(Vector2 v);
    void set_sizeDelta(Vector2 v);
    void set_anchoredPosition(Vector2 v);
    // The lower-left and upper-right corners relative to the anchors (both zero: stretched over
    // the anchored area).
    Vector2 offsetMin();
    Vector2 offsetMax();
    void set_offsetMin(Vector2 v);
    void set_offsetMax(Vector2 v);
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in the element's own space, relative to its pivot.
    Rect rect();
    // The same as of its last update, without bringing it up to date (for code that runs inside
    // an update, such as layout).
    Rect lastRect() const { return rect_; }
    // Bounding rectangles in root-canvas units (origin at the canvas's lower-left corner) and in
    // screen pixels (origin at the lower-left, y up).
    Rect GetCanvasRect();
    Rect GetScreenRect();
    // Bottom-left, top-left, top-right, bottom-right, in world space (screen pixels on a canvas).
    void GetWorldCorners(Vector3 corners[4]);
    bool ContainsScreenPoint(Vector2 screenPoint);
    // A screen point in the rectangle's own space (pivot at the origin).
    Vector2 ScreenToLocalPoint(Vector2 screenPoint);

    RectTransform* parentRectTransform();
    // Brings the rectangle and the Transform's local position up to date with the parents.
    void Resolve();

    static RectTransform* Get(const GameObject* go);
    // The object's RectTransform, added when it has none.
    static RectTransform* Ensure(GameObject* go);

private:
    friend class UISystem;
    friend class LayoutGroup;
    friend class Canvas;
    void ResolveFrom(const Rect& parentRect);
    void ResolveAsRootCanvas(Vector2 canvasSize, Vector2 screenSize, float scale);
    void Place(Vector2 topLeft, Vector2 size);  // layout groups: top-left corner from the parent's top-left

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    Vector2 anchored_{};
    Rect rect_{};
    Vector3 lastWritten_{};
    bool written_ = false;      // lastWritten_ holds what this component wrote last
    bool anchoredSet_ = false;  // anchoredPosition was set since: it wins over the Transform
};

}  // namespace engine
