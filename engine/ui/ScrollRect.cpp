/*
 * Turns drags, leftover velocity and position requests into changes of the content's
 * anchoredPosition. Limits are tested in the viewport's space: CalculateOffset tells how far a
 * proposed move would leave the content outside them, and callers add that correction or spring
 * along it. A drag is measured in the space of the content's parent, from the pointer and content
 * positions stored when it began. LateUpdate moves a released content or, during a drag, samples
 * the velocity it will glide with, and then reports a changed normalized position.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// Maps a distance past the edge to the distance shown, keeping its sign. The result grows ever
// more slowly and stays below viewSize: 100 past the edge of a 500 view gives (1 - 1 / 1.11) *
// 500, about 49.5.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0)
        return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.f : 1.f);
}

// Critically damped approach to `target`, as springs in games usually are.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when the elasticity is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 for long frames too, so a slow frame cannot
    // make the spring blow up.
    const float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // True when the step went past the target from either side; it then ends on the target at rest
    // instead of swinging back.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = 0;
    }
    return output;
}

// Returns a reference, so that callers can change one component in place.
float& Axis(Vector2& v, int axis) {
    return axis ? v.y : v.x;
}
float Axis(const Rect& r, int axis, bool max) {
    return axis ? (max ? r.yMax() : r.yMin()) : (max ? r.xMax() : r.xMin());
}

}  // namespace

RectTransform* ScrollRect::ViewRect() {
    if (RectTransform* v = viewport.Get())
        return v;
    return RectTransform::Ensure(gameObject());
}

Rect ScrollRect::ViewBounds() {
    return ViewRect()->rect();
}

// Takes the extremes of all four corners, because under a rotation or a negative scale no fixed
// corner is the lowest or highest in the view's space.
Rect ScrollRect::BoundsInView(RectTransform* rt) {
    Vector3 c[4];
    rt->GetWorldCorners(c);
    const Transform& view = ViewRect()->gameObject()->transform();
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (auto& p : c) {
        Vector3 l = view.InverseTransformPoint(p);
        x0 = std::min(x0, l.x);
        x1 = std::max(x1, l.x);
        y0 = std::min(y0, l.y);
        y1 = std::max(y1, l.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect ScrollRect::ContentBounds() {
    RectTransform* c = content.Get();
    if (!c)
        return {};
    Rect b = BoundsInView(c);
    const Rect view = ViewBounds();
    const Vector2 pivot = c->pivot();
    // A content smaller than the view counts as the view's size, pinned at its pivot.
    if (b.width < view.width) {
        // The missing size is shared out by the pivot: a 300 wide content in a 500 view with
        // pivot.x 0.5 moves its left edge out by 100 and so gains 100 on each side; with pivot.x 0
        // it grows to the right only.
        b.x -= (view.width - b.width) * pivot.x;
        b.width = view.width;
    }
    if (b.height < view.height) {
        b.y -= (view.height - b.height) * pivot.y;
        b.height = view.height;
    }
    return b;
}

// Tests a move without making it. The delta is in anchoredPosition units but is added to bounds in
// viewport space, so both spaces must share scale and axes. An axis that is switched off gets no
// correction.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) {
    Vector2 offset{};
    if (movementType == MovementType::Unrestricted || !content)
        return offset;
    const Rect view = ViewBounds();
    const Rect b = ContentBounds();
    const Vector2 min{b.xMin() + delta.x, b.yMin() + delta.y};
    const Vector2 max{b.xMax() + delta.x, b.yMax() + delta.y};
    if (horizontal) {
        // ContentBounds is never smaller than the view, so at most one of the two edges can have
        // come inside it. With a view of 0 to 500 and a content of 0 to 800, a delta of 30 puts
        // the left edge at 30 and gives an offset of -30.
        if (min.x > view.xMin())
            offset.x = view.xMin() - min.x;
        else if (max.x < view.xMax())
            offset.x = view.xMax() - max.x;
    }
    if (vertical) {
        if (max.y < view.yMax())
            offset.y = view.yMax() - max.y;
        else if (min.y > view.yMin())
            offset.y = view.yMin() - min.y;
    }
    return offset;
}

// Keeps the current coordinate on an axis that is switched off, so callers may pass a full
// position. An unchanged position is not written.
void ScrollRect::SetContentPosition(Vector2 p) {
    RectTransform* c = content.Get();
    if (!c)
        return;
    Vector2 current = c->anchoredPosition();
    if (!horizontal)
        p.x = current.x;
    if (!vertical)
        p.y = current.y;
    if (p.x != current.x || p.y != current.y)
        c->set_anchoredPosition(p);
}

// The parent's space stays put while the content moves, so pointer differences taken in it can be
// added to anchoredPosition. Without a parent rectangle the screen point is used as it is.
bool ScrollRect::PointerInParentSpace(Vector2 screen, Vector2& local) {
    RectTransform* c = content.Get();
    if (!c)
        return false;
    if (RectTransform* parent = c->parentRectTransform()) {
        local = parent->ScreenToLocalPoint(screen);
        return true;
    }
    local = screen;
    return true;
}

// Stops a glide before any drag has begun. A content past its edge is still pulled back until
// dragging_ is set.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    // The first pointer owns the drag; others are ignored until it ends.
    if (!isActiveAndEnabled() || !content || dragging_)
        return;
    if (!PointerInParentSpace(e.position, pointerStart_))
        return;
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
    dragPointer_ = e.pointerId;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.pointerId != dragPointer_ || !content)
        return;
    Vector2 local;
    if (!PointerInParentSpace(e.position, local))
        return;
    // Computed from the start of the drag rather than from the last position, so resistance
    // applied in earlier events does not add up.
    Vector2 position = contentStart_ + (local - pointerStart_);
    const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    // The position is now exactly at the limit, which is final for Clamped. Elastic gives part of
    // the excess back: with an offset of -100 in a 500 wide view, subtracting about -49.5 leaves
    // the content 49.5 past the edge.
    if (movementType == MovementType::Elastic) {
        const Rect view = ViewBounds();
        if (offset.x != 0)
            position.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0)
            position.y -= RubberDelta(offset.y, view.height);
    }
    SetContentPosition(position);
}

// velocity_ is left alone here, since LateUpdate lets the content glide on with it.
void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.pointerId != dragPointer_)
        return;
    dragging_ = false;
    dragPointer_ = -1;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    dragPointer_ = -1;
    velocity_ = {};
    // Without this, the first velocity sample after enabling again would span the time spent
    // disabled.
    havePrevious_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c)
        return;
    const float dt = Time::unscaledDeltaTime();
    const Vector2 offset = CalculateOffset({});
    if (!dragging_ && dt > 0 && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& v = Axis(velocity_, axis);
            float& p = Axis(position, axis);
            const float off = axis ? offset.y : offset.x;
            // Outside the limits the spring replaces inertia on that axis, but it starts from the
            // same velocity, so a fast release first carries the content further out.
            if (movementType == MovementType::Elastic && off != 0) {
                const float target = p + off;
                p = SmoothDamp(p, target, v, elasticity, dt);
                if (std::fabs(v) < 1)
                    v = 0;
                // Within a hundredth of a unit the spring has done its work: settle exactly.
                if (std::fabs(target - p) < 0.01f) {
                    p = target;
                    v = 0;
                }
            } else if (inertia) {
                // The power of dt makes the slowing independent of the frame rate: at 0.135, a
                // velocity of 1000 is down to 135 after one second. Below 1 unit per second it is
                // cut to zero, as the decay alone would never end.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1)
                    v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Tests the proposed position before it is written, so the content never shows past
            // its edge, and drops the velocity of the axis that hit it.
            const Vector2 off = CalculateOffset(position - c->anchoredPosition());
            position += off;
            if (off.x != 0)
                velocity_.x = 0;
            if (off.y != 0)
                velocity_.y = 0;
        }
        SetContentPosition(position);
    }
    // Read back after the write, because SetContentPosition may have kept an axis.
    const Vector2 now = c->anchoredPosition();
    if (dragging_ && inertia && dt > 0 && havePrevious_) {
        const Vector2 fresh = (now - previousPosition_) / dt;
        // Blends towards the newest sample to even out jerky input: a frame of 0.016 seconds takes
        // over 16 percent of it, and one of 0.1 seconds or more takes it whole.
        velocity_ = Vector2::Lerp(velocity_, fresh, std::min(1.f, dt * 10));
    }
    previousPosition_ = now;
    havePrevious_ = true;
    const Vector2 normalized = normalizedPosition();
    // Comparing once per frame also catches moves made by setters, ScrollTo or other code, and
    // reports several moves in one frame as one event.
    if (normalized != lastNormalized_) {
        lastNormalized_ = normalized;
        onValueChanged.Invoke(normalized);
    }
}

float ScrollRect::horizontalNormalizedPosition() {
    const Rect b = ContentBounds(), view = ViewBounds();
    // With nothing hidden there is no range to divide by, so the result is only 0 or 1, depending
    // on whether the content is displaced to the left.
    if (b.width <= view.width)
        return view.xMin() > b.xMin() ? 1.f : 0.f;
    // A content from -150 to 650 behind a view from 0 to 500 gives 150 / 300 = 0.5. Past an edge
    // the result leaves the range 0 to 1.
    return (view.xMin() - b.xMin()) / (b.width - view.width);
}

float ScrollRect::verticalNormalizedPosition() {
    const Rect b = ContentBounds(), view = ViewBounds();
    if (b.height <= view.height)
        return view.yMin() > b.yMin() ? 1.f : 0.f;
    return (view.yMin() - b.yMin()) / (b.height - view.height);
}

void ScrollRect::set_normalizedPosition(Vector2 p) {
    SetNormalized(0, p.x);
    SetNormalized(1, p.y);
}

// The inverse of the normalized getters: with 300 hidden and the view starting at 0, a value of
// 0.5 asks for a lower edge at -150. The value is not clamped, and the velocity of both axes is
// dropped.
void ScrollRect::SetNormalized(int axis, float value) {
    RectTransform* c = content.Get();
    if (!c)
        return;
    const Rect b = ContentBounds(), view = ViewBounds();
    const float hidden = axis ? b.height - view.height : b.width - view.width;
    const float desiredMin = Axis(view, axis, false) - value * hidden;
    const float delta = desiredMin - Axis(b, axis, false);
    if (std::fabs(delta) < 0.001f)
        return;
    Vector2 p = c->anchoredPosition();
    Axis(p, axis) += delta;
    const bool wasHorizontal = horizontal, wasVertical = vertical;
    // Setting one axis must move even when dragging along it is switched off.
    (axis ? vertical : horizontal) = true;
    SetContentPosition(p);
    // The flags are public settings, so the caller's values must be back before returning.
    horizontal = wasHorizontal;
    vertical = wasVertical;
    velocity_ = {};
}

void ScrollRect::ScrollTo(RectTransform* target) {
    RectTransform* c = content.Get();
    if (!c || !target)
        return;
    const Rect t = BoundsInView(target);
    const Rect view = ViewBounds();
    Vector2 delta{horizontal ? view.xMin() - t.xMin() : 0.f, vertical ? view.yMax() - t.yMax() : 0.f};
    // Near the end of the content the target cannot reach the edge without uncovering empty space;
    // the correction stops at the limit instead.
    delta += CalculateOffset(delta);
    SetContentPosition(c->anchoredPosition() + delta);
    velocity_ = {};
}

}  // namespace engine
