/*
 * Runs a slot whose placed variant is on show. Entering hooks the selection window's reports to
 * this state and takes the placed variant as the starting choice. A tap either closes an open
 * window or moves the slot on to the variant choice, while the reports preview a variant, save it
 * or drop it. Leaving unhooks the callback again.
 */
#include "meta/slots/UISlot_ItemSelected.h"

#include "data/episodes/DecorationItemSlot.h"
#include "engine/core/GameObject.h"
#include "engine/io/Audio.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "meta/room/UIEpisodeSlotItem.h"
#include "services/AppEventManager.h"

void UISlot_ItemSelected::OnEnter() {
    UIEpisodeSlotItem* item = SlotItem();
    if (!item)
        return;
    // The lambda holds a raw `this`, so it must not stay on the item once this state is left;
    // OnExit clears it.
    item->onSelectWindowSelectionEvent = [this](int32_t idx) { OnSelectObject(idx); };
    if (DecorationItemSlot* slot = item->MySlotInfo())
        nLastSelectedIdx = slot->CurrnetSelectedItemIdx;
    if (engine::GameObject* icon = item->goIconActivated.Get())
        icon->SetActive(false);
    if (engine::GameObject* drag = item->goIconSelectable.Get())
        drag->SetActive(false);
    if (engine::Image* image = item->decorationImage.Get(); image && !image->sprite.empty())
        image->gameObject()->SetActive(true);
    if (engine::Button* button = item->slotButton.Get())
        button->set_interactable(true);
}

void UISlot_ItemSelected::OnAction() {
    UIEpisodeSlotItem* item = SlotItem();
    if (!item)
        return;
    // With the window open, a tap only closes it: no sound, no event and no state change.
    if (item->IsOpenSelectWindow()) {
        item->CloseSelectWindow();
        return;
    }
    engine::Audio::PlaySound("zk_sfx_ui_deco_choose_click");
    AppEventManager::AppEvent_BUTTON_CLICKED(Enum_AppEvent_ButtonType::Object);
    ChangeSlotState(EnumEpisodeSlotState::ItemSelectable);
}

void UISlot_ItemSelected::OnSelectObject(int32_t idx) {
    UIEpisodeSlotItem* item = SlotItem();
    if (!item)
        return;
    // The two control codes are tested before the preview, so neither reaches SetSlotImage as an
    // index. With variant 1 placed, reports 2 and 999 save 2, while reports 2, 1 and 999 save
    // nothing.
    if (idx == 999) {
        // Nothing is saved when the shown variant is the placed one.
        if (DecorationItemSlot* slot = item->MySlotInfo();
            slot && nLastSelectedIdx != slot->CurrnetSelectedItemIdx)
            SaveSlotItem(item, nLastSelectedIdx);
        return;
    }
    if (idx == -1) {
        item->SetSlotAsDefaultState();
        return;
    }
    nLastSelectedIdx = idx;
    item->SetSlotImage(idx);
}

void UISlot_ItemSelected::OnExit(Enum_TransitionState exitState) {
    UISlotBase::OnExit(exitState);
    if (UIEpisodeSlotItem* item = SlotItem())
        item->onSelectWindowSelectionEvent = nullptr;
}
