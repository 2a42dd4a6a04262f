/*
 * Shows the offer icon on entry and, on a tap, moves the slot on to the drag handle state and then
 * plays the opening animation.
 */
#include "meta/slots/UISlot_IconActivated.h"

#include "engine/core/GameObject.h"
#include "engine/io/Audio.h"
#include "engine/ui/Button.h"
#include "meta/room/UIEpisodeSlotItem.h"
#include "meta/room/UIEpisodeView.h"
#include "services/AppEventManager.h"

void UISlot_IconActivated::OnEnter() {
    UIEpisodeSlotItem* item = SlotItem();
    // In all-slot mode nothing is touched, so the icon, handle and button keep the state they had.
    if (!item || UIEpisodeView::IsAllSlotModeOn())
        return;
    if (engine::GameObject* icon = item->goIconActivated.Get())
        icon->SetActive(true);
    if (engine::GameObject* drag = item->goIconSelectable.Get())
        drag->SetActive(false);
    if (engine::Button* button = item->slotButton.Get())
        button->set_interactable(true);
}

void UISlot_IconActivated::OnAction() {
    UIEpisodeSlotItem* item = SlotItem();
    if (!item)
        return;
    AppEventManager::AppEvent_BUTTON_CLICKED(Enum_AppEvent_ButtonType::Slot);
    engine::Audio::PlaySound("zk_sfx_ui_deco_choose_click");
    item->lobby->MoveFirstSlotTutorialNextStep();
    ChangeSlotState(EnumEpisodeSlotState::IconSelectConfirm);
    // Fetched again because the state change may have ended the item's life.
    if (UIEpisodeSlotItem* still = SlotItem())
        still->PlayOpenAnimation(nullptr);
}
