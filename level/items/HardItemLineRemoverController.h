#pragma once
// What the two line items share: the run effect at the line's centre, the end of the use after
// 1.633 s, and the sweep that hits the line's nine cells one after another, 0.1 s apart. In splash
// levels the cells the sweep reaches after the first painted one are painted before their hit.
#include <array>
#include <string>

#include "level/items/HardItemController.h"

class HardItemLineRemoverController : public HardItemController {
public:
    static constexpr float USE_DURATION = 1.633f;
    static constexpr float SWEEP_INTERVAL = 0.1f;

    void PlayRunEffect() override;
    void Attack() override;

    // The line's cells in sweep order (a position with no cell is null).
    virtual std::array<TileSlot*, 9> SweepOrder() const = 0;

protected:
    virtual std::string Sound() const = 0;
    // The run effect's place under the board.
    virtual engine::Vector3 EffectCenter() const = 0;
    // True: every cell locks for ROCKET_LOCK_TIME when the sweep reaches it; false: all nine lock
    // when the attack starts.
    virtual bool LockEachCellOnReach(bool splashVariant) const = 0;
};
