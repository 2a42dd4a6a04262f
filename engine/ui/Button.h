#pragma once
// A control that runs its onClick listeners when it is clicked (pressed and released on it with
// no drag in between) while it is interactable.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
