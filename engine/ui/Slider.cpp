/*
 * Converts between a value, its fraction of the range and the anchors of the fill and handle.
 * Pointer input becomes a fraction along the parent area, then a value, and ends in Set like any
 * other change. Set stores the value, moves the visuals and only then notifies, so listeners find
 * the slider already up to date.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

float Slider::Clamp(float v) const {
    // minValue may be the larger of the two, so the limits are sorted before clamping.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::value() const {
    // Clamped again on reading, because the range and wholeNumbers are public and may have changed
    // since value_ was stored.
    return Clamp(value_);
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(minValue, maxValue))
        return 0;
    // Works for a reversed range too: from 10 to 0, a value of 7 gives -3 / -10 = 0.3.
    return Mathf::Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::set_normalizedValue(float t) {
    set_value(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(t)));
}

void Slider::Set(float v, bool notify) {
    const float before = value();
    value_ = Clamp(v);
    UpdateVisuals();
    // Compares the values as reported, so with wholeNumbers a drag from 3 to 3.2 raises no event.
    if (notify && value() != before)
        onValueChanged.Invoke(value());
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    auto setAxis = [axis](Vector2 v, float value) {
        (axis ? v.y : v.x) = value;
        return v;
    };
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 min{0, 0}, max{1, 1};
        // A reversed fill keeps its far edge and moves the near one: at 0.3 it covers 0.7 to 1.
        if (reversed)
            min = setAxis(min, 1 - t);
        else
            max = setAxis(max, t);
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect.Get()) {
        const float at = reversed ? 1 - t : t;
        // Both anchors meet at the value along the slider's axis, so the handle keeps its own size
        // there while its anchors span the whole area across it.
        handle->SetAnchors(setAxis({0, 0}, at), setAxis({1, 1}, at));
    }
}

void Slider::SetFromPointer(Vector2 screenPoint) {
    RectTransform* area = nullptr;
    // Anchors are fractions of the parent's rectangle, so the pointer must be measured in that
    // same rectangle for the fill to end under it.
    if (RectTransform* fill = fillRect.Get())
        area = fill->parentRectTransform();
    if (!area)
        if (RectTransform* handle = handleRect.Get())
            area = handle->parentRectTransform();
    if (!area)
        area = RectTransform::Ensure(gameObject());
    const Rect r = area->rect();
    const Vector2 local = area->ScreenToLocalPoint(screenPoint);
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const float length = vertical ? r.height : r.width;
    if (length <= 0)
        return;
    // The local point is relative to the pivot, so the rectangle's start is subtracted first: with
    // a width of 200 and r.x at -100, a local x of -40 gives 60 / 200 = 0.3.
    float t = vertical ? (local.y - r.y) / length : (local.x - r.x) / length;
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom)
        t = 1 - t;
    set_normalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable())
        SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable())
        SetFromPointer(e.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    // Lets the value follow small movements right from the press.
    e.useDragThreshold = false;
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

}  // namespace engine
