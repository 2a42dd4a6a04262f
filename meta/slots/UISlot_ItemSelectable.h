#pragma once
// A slot in the variant choice: the window previews the tapped variants in the room; confirming
// places the choice (a demolition slot confirms at once), cancelling returns the slot to its
// default state.
#include <cstdint>
#include <functional>

#include "meta/slots/UISlotBase.h"

class UISlot_ItemSelectable : public UISlotBase {
public:
    UISlot_ItemSelectable(UIEpisodeSlotItem* slotItem, std::function<bool(int32_t)> cutscene)
        : UISlotBase(EnumEpisodeSlotState::ItemSelectable, slotItem), playCutscene(std::move(cutscene)) {}
    void OnEnter() override;
    void OnExit(Enum_TransitionState exitState) override;
    void OnAction() override;
    // A window report: a variant index, 999 to confirm, -1 to cancel.
    void OnSelectObject(int32_t idx);

    int32_t nLastSelectedIdx = 0;
    std::function<bool(int32_t)> playCutscene;
};
