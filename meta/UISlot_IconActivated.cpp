/*
 * Slot state in which the icon invites a tap: entering it shows the activated icon, and the tap
 * moves the slot on to IconSelectConfirm.
 */
#include "meta/UISlot_IconActivated.h"

#include "engine/Audio.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "meta/LobbyScreenLinks.h"
#include "meta/UIEpisodeSlotItem.h"
#include "meta/UIEpisodeView.h"
#include "services/AppEventManager.h"

void UISlot_IconActivated::OnEnter() {
    UIEpisodeSlotItem* item = SlotItem();
    // In all-slot mode the icon, the drag object and the button are left exactly as they were.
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
    LobbyScreenLinks::MoveFirstSlotTutorialNextStep();
    ChangeSlotState(EnumEpisodeSlotState::IconSelectConfirm);
    // The item is looked up again after the state change instead of reusing the earlier pointer;
    // if it is gone, the animation is skipped.
    if (UIEpisodeSlotItem* still = SlotItem())
        still->PlayOpenAnimation(nullptr);
}
