/*
 * Keeps a set of toggles down to at most one that is on. NotifyToggleOn clears the others when one
 * comes on, while SetAllTogglesOff clears every one. Both loop over a copy of the list, since
 * listeners may register or unregister toggles meanwhile, and the weak references let destroyed
 * toggles be skipped.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

namespace engine {

bool ToggleGroup::AnyTogglesOn() const {
    for (auto& t : toggles_)
        if (t && t->isOn())
            return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& t : toggles_)
        if (t && t->isOn())
            out.push_back(t.Get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool allowed = allowSwitchOff;
    // Raised for the loop, since otherwise the last toggle that is on would refuse to go off.
    allowSwitchOff = true;
    for (auto& ref : std::vector<WeakRef<Toggle>>(toggles_))
        if (Toggle* t = ref.Get())
            t->Set(false, notify);
    allowSwitchOff = allowed;
}

void ToggleGroup::Register(Toggle* t) {
    for (auto& ref : toggles_)
        if (ref == t)
            return;
    toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    std::erase_if(toggles_, [t](const WeakRef<Toggle>& ref) { return !ref || ref == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    for (auto& ref : std::vector<WeakRef<Toggle>>(toggles_)) {
        Toggle* t = ref.Get();
        if (!t || t == on || !t->isOn())
            continue;
        // Written directly, not through Set, so the rule against switching off does not apply
        // here.
        t->isOn_ = false;
        t->ShowGraphic();
        if (notify)
            t->onValueChanged.Invoke(false);
    }
}

}  // namespace engine
