#pragma once
// The base of the five decoration slot states: the slot item it drives, and the back-key callback
// that returns the slot to the state it came from. A choice is saved through the progress of the
// entered episode kind (career or special).
#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "meta/lobby/UIState.h"

class UIEpisodeSlotItem;
class DecorationItemSlot;

class UISlotBase : public StateMachine::UIState {
public:
    UISlotBase(EnumEpisodeSlotState stateId, UIEpisodeSlotItem* slotItem);

    void OnExit(Enum_TransitionState exitState) override;

    // Saves variant nIdx for the slot in the progress of the entered kind; when the choice is
    // refused (the server says no, or it cannot be paid) the slot item shows its previous state.
    // `then` runs once the answer is in, placed or not (while the slot item still exists).
    static void SaveSlotItem(UIEpisodeSlotItem* slotItem, int32_t nIdx, std::function<void()> then = nullptr);

protected:
    UIEpisodeSlotItem* SlotItem() const { return uiSlotItem.Get(); }
    void ChangeSlotState(EnumEpisodeSlotState state) const;

    engine::WeakRef<UIEpisodeSlotItem> uiSlotItem;
};
