#pragma once
// Keeps at most one of its toggles on: turning one on turns the others off (each telling its
// listeners). With allowSwitchOff false the toggle that is on cannot be turned off by itself.
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyToggleOn(Toggle* t, bool notify);
    std::vector<WeakRef<Toggle>> toggles_;
};

}  // namespace engine
