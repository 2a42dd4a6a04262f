/*
 * Tracks whether a control is pressed and usable, and turns that into the tint of its target
 * graphic. A press belongs to the pointer that made it, and only that pointer's release ends it.
 * State changes store their flags first and then call UpdateVisualState with what the canvas
 * groups currently allow.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::Combined(gameObject()).interactable;
}

void Selectable::set_interactable(bool value) {
    if (interactable_ == value)
        return;
    interactable_ = value;
    // Otherwise a control switched off while held would look pressed when switched on again.
    if (!value)
        pressed_ = false;
    UpdateVisualState(CanvasGroup::Combined(gameObject()).interactable);
}

void Selectable::Awake() {
    if (!targetGraphic)
        targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    UpdateVisualState(CanvasGroup::Combined(gameObject()).interactable);
}

void Selectable::OnDisable() {
    pressed_ = false;
    pressPointer_ = -1;
    if (Graphic* g = targetGraphic.Get())
        g->SetTint(Color::white());
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (!IsInteractable())
        return;
    pressed_ = true;
    pressPointer_ = e.pointerId;
    UpdateVisualState(true);
}

// Does not ask whether the control is interactable, so a press also ends when the control was
// disabled meanwhile.
void Selectable::OnPointerUp(PointerEventData& e) {
    if (pressPointer_ != e.pointerId)
        return;
    pressed_ = false;
    pressPointer_ = -1;
    UpdateVisualState(CanvasGroup::Combined(gameObject()).interactable);
}

void Selectable::UpdateVisualState(bool groupsAllow) {
    Graphic* g = targetGraphic.Get();
    if (!g || transition != SelectableTransition::ColorTint)
        return;
    const bool usable = interactable_ && groupsAllow;
    // Disabled wins over pressed, which matters when a canvas group blocks a control that is being
    // held.
    Color c = !usable ? colors.disabledColor : pressed_ ? colors.pressedColor : colors.normalColor;
    c = {c.r * colors.colorMultiplier, c.g * colors.colorMultiplier, c.b * colors.colorMultiplier,
         c.a * colors.colorMultiplier};
    g->SetTint(c);
}

}  // namespace engine
