#pragma once
// A scroll view: the player drags `content` inside `viewport` (by default the scroll view's own
// rectangle) horizontally and/or vertically. Released, the content glides on with the velocity
// of the drag, slowing by decelerationRate per second (inertia); past its edges it is pulled
// back within about `elasticity` seconds (Elastic), stopped at the edges (Clamped), or left
// alone (Unrestricted). Dragging past an edge meets growing resistance. Runs on unscaled time, so
// that it works while the game is paused.
//
// The normalized position is 0 at the left / bottom and 1 at the right / top.
#include <cstdint>

#include "engine/ui/EventSystemHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType : uint8_t { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    WeakRef<RectTransform> content;
    WeakRef<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    UIEvent<Vector2> onValueChanged;

    Vector2 velocity() const { return velocity_; }
    void set_velocity(Vector2 v) { velocity_ = v; }
    bool isDragging() const { return dragging_; }
    void StopMovement() { velocity_ = {}; }

    Vector2 normalizedPosition() { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void set_normalizedPosition(Vector2 p);
    float horizontalNormalizedPosition();
    float verticalNormalizedPosition();
    void set_horizontalNormalizedPosition(float v) { SetNormalized(0, v); }
    void set_verticalNormalizedPosition(float v) { SetNormalized(1, v); }
    // Moves the content (at once, within its limits) so that `target`, a descendant of the content,
    // starts at the viewport's left edge (horizontal) and top edge (vertical).
    void ScrollTo(RectTransform* target);

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform* ViewRect();
    Rect ViewBounds();
    // The content's bounds in viewport space, grown to the viewport's size when smaller.
    Rect ContentBounds();
    Rect BoundsInView(RectTransform* rt);
    // How far the content must move to be back within its limits after moving it by `delta`.
    Vector2 CalculateOffset(Vector2 delta);
    void SetContentPosition(Vector2 anchored);
    void SetNormalized(int axis, float value);
    bool PointerInParentSpace(Vector2 screen, Vector2& local);

    Vector2 velocity_{};
    Vector2 pointerStart_{};
    Vector2 contentStart_{};
    Vector2 previousPosition_{};
    bool havePrevious_ = false;
    bool dragging_ = false;
    int dragPointer_ = -1;
    Vector2 lastNormalized_{-1, -1};
};

}  // namespace engine
