#pragma once
// The hammer: one item hit on the touched cell, with the base's timing.
#include "level/items/HardItemController.h"

class HardItemHammerController : public HardItemController {
public:
    HardItemHammerController() { iid = Enum_ItemIID::Hammer; }
    void Attack() override;
};
