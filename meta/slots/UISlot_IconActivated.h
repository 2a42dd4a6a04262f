#pragma once
// An offered slot: its offer icon (hidden while the all-slot view is open); a tap opens the drag
// handle.
#include "meta/slots/UISlotBase.h"

class UISlot_IconActivated : public UISlotBase {
public:
    explicit UISlot_IconActivated(UIEpisodeSlotItem* slotItem)
        : UISlotBase(EnumEpisodeSlotState::IconActivated, slotItem) {}
    void OnEnter() override;
    void OnAction() override;
};
