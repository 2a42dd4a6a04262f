#pragma once
// The bring-down item ("brf"). It enters from a column spawner in bring-down levels, falls like a
// block, is not hurt by matches, special blocks or items (only a cover on it is), and is collected
// when it lands on a water cell while it is a goal: it dives into the water, leaves its cell at
// once (the cell stays locked for 1 s), holds the drop step during the dive and flies to its goal
// icon, where the goal display counts down. Not an obstacle.
#include "board/model/Block.h"
#include "engine/core/Math.h"

class BlockFlamingo : public Block {
public:
    PIECE_KIND Kind() const override { return PIECE_KIND::FLAMINGO; }
    static inline const std::string BRINGDOWN_EFFECT = "FX_Bringdown";
    static inline const std::string DIVE_TRIGGER = "Bringdown02";
    static inline const std::string FLIGHT_TRIGGER = "Bringdown03";
    static inline const std::string DIVE_SOUND = "zk_sfx_ob_bring_duck";
    static constexpr float LANDING_LOCK_TIME = 1.0f;
    static constexpr float LEAVE_LOCK_TIME = 0.2f;
    static constexpr float FLIGHT_HEIGHT = 2.0f;
    static constexpr float SECONDS_PER_UNIT = 0.1f;

    // Where the item entered the water (world position).
    engine::Vector3 posIntoWater;

    bool CanBoomerangTarget() const override;
    void OnDamageBy(Block* block) override;
    void OnDamageByItem(HardItemController* controller) override { CheckBlockCoverOnDamage(nullptr); }
    // The landing, also after a swap: on a water cell the item stays without a bounce, and is
    // collected when it is a goal.
    bool DoDropEndPerform() override;
    // The flight from the water to the goal icon.
    void MoveToGoalIcon() override;

private:
    void Dive(engine::GameObject* marker);
    static void Fly(engine::Vector3 from, const std::string& goalCode,
                    engine::WeakRef<engine::GameObject> marker);
};
