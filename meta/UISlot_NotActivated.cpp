/*
 * Slot state that hides both the activated icon and the selectable one on entry but keeps the
 * button interactable, so the slot still receives taps.
 */
#include "meta/UISlot_NotActivated.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "meta/UIEpisodeSlotItem.h"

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
