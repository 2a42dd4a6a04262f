#pragma once
// The horizontal rocket (vacuum): the touched cell's row, from column 8 to column 0. All nine
// cells lock when the attack starts; in splash levels each locks as the sweep reaches it.
#include "level/items/HardItemLineRemoverController.h"

class HardItemColRemoverController : public HardItemLineRemoverController {
public:
    HardItemColRemoverController() { iid = Enum_ItemIID::Rocket_H; }
    std::array<TileSlot*, 9> SweepOrder() const override;

protected:
    std::string Sound() const override { return "zk_sfx_in_item_vacuum"; }
    engine::Vector3 EffectCenter() const override;
    bool LockEachCellOnReach(bool splashVariant) const override { return splashVariant; }
};
