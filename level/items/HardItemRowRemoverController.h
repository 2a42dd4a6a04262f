#pragma once
// The vertical rocket (drill): the touched cell's column, from row 8 down to row 0, each cell
// locked as the sweep reaches it.
#include "level/items/HardItemLineRemoverController.h"

class HardItemRowRemoverController : public HardItemLineRemoverController {
public:
    HardItemRowRemoverController() { iid = Enum_ItemIID::Rocket_V; }
    std::array<TileSlot*, 9> SweepOrder() const override;

protected:
    std::string Sound() const override { return "zk_sfx_in_item_drill"; }
    engine::Vector3 EffectCenter() const override;
    bool LockEachCellOnReach(bool) const override { return true; }
};
