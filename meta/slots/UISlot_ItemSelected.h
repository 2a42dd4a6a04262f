#pragma once
// A filled slot: its placed variant; a tap opens the variant choice again.
#include <cstdint>

#include "meta/slots/UISlotBase.h"

class UISlot_ItemSelected : public UISlotBase {
public:
    explicit UISlot_ItemSelected(UIEpisodeSlotItem* slotItem)
        : UISlotBase(EnumEpisodeSlotState::ItemSelected, slotItem) {}
    void OnEnter() override;
    void OnExit(Enum_TransitionState exitState) override;
    void OnAction() override;
    void OnSelectObject(int32_t idx);

    int32_t nLastSelectedIdx = 0;
};
