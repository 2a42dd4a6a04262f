#pragma once
// An on/off control: a click flips isOn and tells onValueChanged; its `graphic` (the check mark)
// shows only while it is on. In a ToggleGroup at most one toggle is on, and unless the group
// allows switching off, the one that is on stays on when clicked.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    UIEvent<bool> onValueChanged;
    WeakRef<Graphic> graphic;

    bool isOn() const { return isOn_; }
    void set_isOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleGroup* group() const { return group_.Get(); }
    void set_group(ToggleGroup* g);

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic();
    bool isOn_ = false;
    WeakRef<ToggleGroup> group_;
};

}  // namespace engine
