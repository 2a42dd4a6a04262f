/*
 * Gives the slot states their way back and their way to save. Both the back-key callback and a
 * MoveToPrev exit read prevState to find the state to return to, and OnExit clears it, so a state
 * that has been left has no way back until prevState is set again. Saving goes to the progress of
 * the entered episode kind, and its completion callback restores the slot on a refusal.
 */
#include "meta/slots/UISlotBase.h"

#include "data/DataManager.h"
#include "data/episodes/EpisodeProgressContainer.h"
#include "data/episodes/SpecialEpisodeProgressContainer.h"
#include "framework/popups/BackButtonHandler.h"
#include "meta/room/UIEpisodeSlotItem.h"

UISlotBase::UISlotBase(EnumEpisodeSlotState stateId, UIEpisodeSlotItem* slotItem)
    : UIState(static_cast<int32_t>(stateId)), uiSlotItem(slotItem) {
    engine::WeakRef<UIEpisodeSlotItem> item = slotItem;
    onCloseByButton =
        VexaFramework::Delegate<void()>(slotItem, "SlotCloseByButton" + std::to_string(id), [this, item] {
            // The slot item is tested first, so this state's prevState is not read once the item
            // is gone.
            if (item.Get() && prevState)
                item->ChangeState(static_cast<EnumEpisodeSlotState>(prevState->id));
        });
}

// prevState is used first and cleared last; clearing it earlier would leave MoveToPrev without a
// target. A plain Exit skips the state change and only removes the back-key callback and forgets
// the previous state.
void UISlotBase::OnExit(Enum_TransitionState exitState) {
    if (exitState == Enum_TransitionState::MoveToPrev && prevState)
        ChangeSlotState(static_cast<EnumEpisodeSlotState>(prevState->id));
    if (onCloseByButton && BackButtonHandler::HasInstance())
        BackButtonHandler::Instance()->RemoveEvent(onCloseByButton);
    prevState = nullptr;
}

void UISlotBase::ChangeSlotState(EnumEpisodeSlotState state) const {
    if (UIEpisodeSlotItem* item = SlotItem())
        item->ChangeState(state);
}

void UISlotBase::SaveSlotItem(UIEpisodeSlotItem* slotItem, int32_t nIdx, std::function<void()> then) {
    // Without slot information nothing is saved, and `then` does not run.
    if (!slotItem || !slotItem->mySlotInfo)
        return;
    engine::WeakRef<UIEpisodeSlotItem> item = slotItem;
    auto onComplete = [item, then = std::move(then)](bool placed) {
        // The room shows what the progress holds: on a refusal the slot goes back to its previous
        // variant (or to empty) and state.
        if (!placed)
            if (UIEpisodeSlotItem* s = item.Get())
                s->SetSlotAsDefaultState();
        // Runs after the restore, so that on a refusal `then` already sees the slot in its default
        // state.
        if (then && item.Get())
            then();
    };
    DecorationItemSlot& slot = *slotItem->mySlotInfo;
    if (DataManager::CurrentEnteredEpisodeType() == EPISODE_TYPE::SPECIAL)
        DataManager::SpecialEpisodeProgress().SetCurrentEpisodeSlotItem(slot, nIdx, onComplete);
    else
        DataManager::EpisodeProgress().SetCurrentEpisodeSlotItem(slot, nIdx, onComplete);
}
