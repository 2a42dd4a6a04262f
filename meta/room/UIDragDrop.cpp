/*
 * Places a drag handle next to its slot, moves it with the pointer and reports a drop that the
 * target area accepts. SetPosition comes first, because it stores the resting place in
 * dragBeginPosition that the drag methods build on. OnDragBegin records the press point, OnDrag
 * offsets the handle from its resting place, and OnDragEnd tests the drop and puts the handle
 * back. Pointer positions arrive in pixels and are divided by the canvas scale before use.
 */
#include "meta/room/UIDragDrop.h"

#include "data/defines/DefineValues.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/ScreenSize.h"
#include "meta/room/UIDropArea.h"

namespace {
float CanvasScale() {
    // Callers divide by this value, so a scale of zero or less is replaced by 1.
    const float s = DefineValues::CanvasScaleFactor();
    return s > 0 ? s : 1.f;
}
}  // namespace

void UIDragDrop::Awake() {
    if (engine::GameObject* pointer = drapAreaPointer.Get())
        pointer->SetActive(true);
    dragDropRect = engine::RectTransform::Ensure(gameObject());
}

float UIDragDrop::SetPosition() {
    engine::Vector2 where{0, 0};
    if (UIDropArea* area = targetDropArea.Get()) {
        // UI world positions are screen pixels from the lower left; the quadrants count from the centre.
        const engine::Vector3 p = area->transform()->position();
        // On a 1920 x 1080 screen an area at (480, 810) becomes (-480, 270), which lies in the
        // upper left, quadrant 0.
        const engine::Vector2 screen = engine::Screen::size();
        where = {p.x - screen.x / 2, p.y - screen.y / 2};
    }
    const float angle = CalcPosition(VexaFramework::ScreenSize::GetWhereAmIOnScreen(where));
    // Read after CalcPosition has moved the handle, so that the resting place includes the offset.
    dragBeginPosition = HandlePosition();
    return angle;
}

// Shifts the handle and the info object by the same offset. The offset is added to their present
// positions, so another call shifts them again. Quadrant 2 keeps position and rotation yet answers
// 45; a value outside 0 to 3 keeps them too and answers 0.
float UIDragDrop::CalcPosition(int nPos) {
    engine::Vector2 offset{0, 0};
    bool turn = true;
    float rotation = 0;
    float answer = 0;
    switch (nPos) {
        case 0:
            offset = {slotPositionX, -slotPositionY};
            rotation = -135;
            answer = -135;
            break;
        case 1:
            offset = {0, -slotPositionY};
            rotation = -225;
            answer = -225;
            break;
        case 2:
            turn = false;
            answer = 45;
            break;
        case 3:
            offset = {slotPositionX, 0};
            rotation = -45;
            answer = -45;
            break;
        default:
            turn = false;
            break;
    }
    if (engine::RectTransform* handle = dragDropRect.Get())
        handle->set_anchoredPosition(handle->anchoredPosition() + offset);
    if (engine::RectTransform* info = infoObject.Get())
        info->set_anchoredPosition(info->anchoredPosition() + offset);
    if (turn) {
        engine::Vector3 e = transform()->localEulerAngles();
        transform()->set_localEulerAngles({e.x, e.y, rotation});
    }
    // The icon inside the turned handle stays upright.
    if (engine::RectTransform* icon = iconImage.Get())
        icon->transform()->set_eulerAngles({0, 0, 0});
    return answer;
}

void UIDragDrop::SetEffect(engine::GameObject* effectObject, engine::GameObject* effectFinger) {
    goDragSlotEffect = effectObject;
    goDragFingerEffect = effectFinger;
    SetEffects(true);
}

void UIDragDrop::SetEffects(bool bVal) {
    if (engine::GameObject* pointer = drapAreaPointer.Get())
        pointer->SetActive(bVal);
    if (engine::GameObject* fx = goDragSlotEffect.Get())
        fx->SetActive(bVal);
    if (engine::GameObject* finger = goDragFingerEffect.Get())
        finger->SetActive(bVal);
}

engine::Vector2 UIDragDrop::HandlePosition() {
    engine::RectTransform* handle = dragDropRect.Get();
    return handle ? handle->anchoredPosition() : engine::Vector2{};
}

void UIDragDrop::OnDragBegin(engine::Vector2 pointer) {
    const float scale = CanvasScale();
    dragDeltaBeginPosition = {pointer.x / scale, pointer.y / scale};
    SetEffects(false);
}

void UIDragDrop::OnDrag(engine::Vector2 pointer) {
    const float scale = CanvasScale();
    realtimeDragPosition = {pointer.x / scale, pointer.y / scale};
    // Measured from the press point, not from the previous event, so errors do not add up. At
    // scale 2 a pointer going from x = 600 to x = 800 puts the handle 100 canvas units right of
    // its resting place.
    dragDeltaPosition = {realtimeDragPosition.x - dragDeltaBeginPosition.x,
                         realtimeDragPosition.y - dragDeltaBeginPosition.y};
    engine::RectTransform* handle = dragDropRect.Get();
    if (!handle)
        return;
    handle->set_anchoredPosition(
        {dragBeginPosition.x + dragDeltaPosition.x, dragBeginPosition.y + dragDeltaPosition.y});
    if (UIDropArea* area = targetDropArea.Get())
        area->AmIInDropArea(handle->anchoredPosition());
}

void UIDragDrop::OnDragEnd() {
    SetEffects(true);
    engine::RectTransform* handle = dragDropRect.Get();
    UIDropArea* area = targetDropArea.Get();
    // This test can itself start the area's sparkle, which is why ReturnEffect follows an accepted
    // drop.
    if (handle && area && area->AmIInDropArea(handle->anchoredPosition())) {
        if (onDropSuccess) {
            // Calling a copy keeps the running closure alive if the callback replaces or clears
            // onDropSuccess.
            auto success = onDropSuccess;
            success();
        }
        // Looked up again because the callback may have destroyed the area.
        if (UIDropArea* still = targetDropArea.Get())
            still->ReturnEffect();
    }
    if (engine::RectTransform* h = dragDropRect.Get())
        h->set_anchoredPosition(dragBeginPosition);
}
