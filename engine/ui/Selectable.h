#pragma once
// Base of the controls a player presses (Button, Toggle, Slider). A control is interactable when
// its own flag is set and every canvas group above it allows interaction; a control that is not
// refuses presses but still catches touches, so nothing beneath it reacts either. With the colour
// tint transition its target graphic (by default the graphic on its own object) is tinted by the
// colour of its state: normal, pressed while a pointer holds it down, or disabled.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/ui/EventSystemHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class SelectableTransition : uint8_t { None = 0, ColorTint = 1 };

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    float colorMultiplier = 1;
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    static constexpr UIRole kUIRole = UIRole::Selectable;
    SelectableTransition transition = SelectableTransition::ColorTint;
    ColorBlock colors;
    WeakRef<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void set_interactable(bool value);
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Applies the tint of the current state; the UI pass calls it each frame with whether the
    // canvas groups above allow interaction.
    void UpdateVisualState(bool groupsAllow);

private:
    bool interactable_ = true;
    bool pressed_ = false;
    int pressPointer_ = -1;
};

}  // namespace engine
