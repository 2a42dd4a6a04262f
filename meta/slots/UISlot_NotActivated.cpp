/*
 * Hides both slot icons on entry but leaves the button interactable, so the button still takes
 * taps although this state adds no handling for them.
 */
#include "meta/slots/UISlot_NotActivated.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "meta/room/UIEpisodeSlotItem.h"

void UISlot_NotActivated::OnEnter() {
    UIEpisodeSlotItem* item = SlotItem();
    if (!item)
        return;
    if (engine::GameObject* icon = item->goIconActivated.Get())
        icon->SetActive(false);
    if (engine::GameObject* drag = item->goIconSelectable.Get())
        drag->SetActive(false);
    if (engine::Button* button = item->slotButton.Get())
        button->set_interactable(true);
}
