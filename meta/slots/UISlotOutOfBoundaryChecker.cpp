/*
 * Compares a target's world rectangle with the boundary's and returns an adjusted position without
 * moving the target itself. The live checker is held in a weak reference that Awake sets and
 * OnDestroy clears.
 */
#include "meta/slots/UISlotOutOfBoundaryChecker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace {
engine::WeakRef<UISlotOutOfBoundaryChecker>& CurrentChecker() {
    static engine::WeakRef<UISlotOutOfBoundaryChecker> current;
    return current;
}
}  // namespace

UISlotOutOfBoundaryChecker* UISlotOutOfBoundaryChecker::Instance() {
    return CurrentChecker().Get();
}

void UISlotOutOfBoundaryChecker::Awake() {
    CurrentChecker() = this;
}

void UISlotOutOfBoundaryChecker::OnDestroy() {
    // Clears only its own registration, so an older checker destroyed after a newer one's Awake
    // leaves the newer one in place.
    if (CurrentChecker().Get() == this)
        CurrentChecker() = {};
}

engine::Rect UISlotOutOfBoundaryChecker::RecttransformToWorldRect(engine::RectTransform* r) {
    if (!r)
        return {};
    engine::Transform* t = &r->gameObject()->transform();
    const engine::Rect local = r->rect();
    const engine::Vector3 scale = t->lossyScale();
    const engine::Vector2 size{local.width * scale.x, local.height * scale.y};
    const engine::Vector3 p = t->position();
    // The position is taken as the centre: (10, 5) with a world size of 4 by 2 gives the
    // lower-left corner (8, 4).
    return {p.x - size.x / 2, p.y - size.y / 2, size.x, size.y};
}

engine::Vector3 UISlotOutOfBoundaryChecker::CheckOutOfBoundary(engine::RectTransform* target) {
    if (!target)
        return {};
    // Measured again on each call, so a moved or rescaled boundary counts at once.
    boundaryRect = RecttransformToWorldRect(boundaryTransform.Get());
    const engine::Rect rect = RecttransformToWorldRect(target);
    engine::Vector3 p = target->gameObject()->transform().position();
    const float cx = rect.xMin();
    const float cy = rect.yMin();
    const bool inside = cx >= boundaryRect.xMin() && cx < boundaryRect.xMax() && cy >= boundaryRect.yMin() &&
                        cy < boundaryRect.yMax();
    if (inside)
        return p;
    if (cx < boundaryRect.xMin())
        p.x = boundaryRect.xMin();
    else if (cx > boundaryRect.xMax())
        p.x = boundaryRect.xMax();
    if (cy > boundaryRect.yMax())
        p.y = boundaryRect.yMax();
    else if (cy < boundaryRect.yMin())
        p.y = boundaryRect.yMin();
    return p;
}
