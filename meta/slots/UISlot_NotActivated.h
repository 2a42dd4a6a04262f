#pragma once
// A slot that is not offered: no icon, its picture if it has one, and a tap does nothing here.
#include "meta/slots/UISlotBase.h"

class UISlot_NotActivated : public UISlotBase {
public:
    explicit UISlot_NotActivated(UIEpisodeSlotItem* slotItem)
        : UISlotBase(EnumEpisodeSlotState::NotActivated, slotItem) {}
    void OnEnter() override;
};
