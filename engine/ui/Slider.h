#pragma once
// A value between minValue and maxValue shown by a fill (fillRect is stretched from the start
// edge to the value) and an optional handle; with interactable a press or drag on it sets the
// value from the pointer. A progress bar is a slider that is not interactable.
#include <cstdint>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction : uint8_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    WeakRef<RectTransform> fillRect;
    WeakRef<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    UIEvent<float> onValueChanged;

    // The value kept within [minValue, maxValue] (and whole when wholeNumbers).
    float value() const;
    void set_value(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void set_normalizedValue(float t);
    // Puts the fill and the handle where the value says (setting the value does it too).
    void UpdateVisuals();

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnEnable() override;

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void SetFromPointer(Vector2 screenPoint);
    float value_ = 0;
};

}  // namespace engine
