#pragma once
// A slot's drag handle: it rests beside its slot on the side that faces the screen's centre,
// follows the pointer during a drag, lights the drop area while it hovers close to it, reports a
// drop inside the area and springs back to its resting place after every drag.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystemHandlers.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine
class UIDropArea;

class UIDragDrop : public engine::Component,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler {
public:
    static constexpr float slotPositionX = 500.f;
    static constexpr float slotPositionY = 450.f;

    void Awake() override;

    // Places the handle for the quadrant of the screen its drop area lies in and answers the
    // angle the tutorial finger takes; the resting place is remembered for every later drag.
    float SetPosition();
    // The placement for quadrant nPos (0 upper left, 1 upper right, 2 lower right, 3 lower left).
    float CalcPosition(int nPos);
    void SetEffect(engine::GameObject* effectObject, engine::GameObject* effectFinger);
    void SetEffects(bool bVal);

    void OnBeginDrag(engine::PointerEventData& e) override { OnDragBegin(e.position); }
    void OnDrag(engine::PointerEventData& e) override { OnDrag(e.position); }
    void OnEndDrag(engine::PointerEventData& e) override { OnDragEnd(); }
    // The pointer events by screen position (pixels).
    void OnDragBegin(engine::Vector2 pointer);
    void OnDrag(engine::Vector2 pointer);
    void OnDragEnd();

    engine::WeakRef<UIDropArea> targetDropArea;
    engine::WeakRef<engine::GameObject> drapAreaPointer;
    engine::WeakRef<engine::RectTransform> iconImage;
    engine::WeakRef<engine::RectTransform> infoObject;
    engine::WeakRef<engine::RectTransform> dragDropRect;
    engine::Vector2 realtimeDragPosition;
    engine::Vector2 dragBeginPosition;
    engine::Vector2 dragDeltaBeginPosition;
    engine::Vector2 dragDeltaPosition;
    std::function<void()> onDropSuccess;
    engine::WeakRef<engine::GameObject> goDragSlotEffect;
    engine::WeakRef<engine::GameObject> goDragFingerEffect;

private:
    engine::Vector2 HandlePosition();
};
