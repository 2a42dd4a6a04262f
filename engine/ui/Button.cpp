/*
 * Drops clicks that arrive while the button is inactive or not interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& e) {
    if (!isActiveAndEnabled() || !IsInteractable())
        return;
    onClick.Invoke();
}

}  // namespace engine
