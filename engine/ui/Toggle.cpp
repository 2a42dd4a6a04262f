/*
 * Holds an on/off state that a group may overrule, and shows it by fading a graphic in or out.
 * Clicks end in Set, which lets the group react before the graphic and listeners see the result.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::set_group(ToggleGroup* g) {
    if (ToggleGroup* old = group_.Get())
        old->Unregister(this);
    group_ = g;
    if (g) {
        g->Register(this);
        // A toggle that joins while on must announce itself, as the group may already have another
        // one on.
        if (isOn_)
            g->NotifyToggleOn(this, true);
    }
}

void Toggle::Set(bool value, bool notify) {
    const bool before = isOn_;
    isOn_ = value;
    if (ToggleGroup* g = group_.Get()) {
        // isOn_ is already changed here, so the group's check no longer counts this toggle as on.
        // If it is put back, the comparison below finds no change and no event is raised.
        if (isOn_)
            g->NotifyToggleOn(this, notify);
        else if (!g->allowSwitchOff && !g->AnyTogglesOn())
            isOn_ = true;  // the group must keep one on
    }
    ShowGraphic();
    if (notify && isOn_ != before)
        onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get())
        g->SetFadeAlpha(isOn_ ? 1.f : 0.f);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (!isActiveAndEnabled() || !IsInteractable())
        return;
    set_isOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.Get())
        g->Unregister(this);
}

}  // namespace engine
