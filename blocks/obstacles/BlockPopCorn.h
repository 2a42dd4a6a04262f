#pragma once
// The popcorn ("opo" + hit points). Every hit costs one hit point and plays a popping animation
// during which its cell is locked and its fall paused. At 0 it bursts: it leaves the board at once,
// 0.5 s later every obstacle in the eight cells around it takes a hit (which can burst further
// popcorns), and, when popcorn is a goal, it counts at once and a popcorn flies from its former
// cell to the goal icon, where the display counts down.
#include <cstdint>

#include "board/model/BlockObstacle.h"
#include "board/model/IHPBlock.h"
#include "board/model/IMatchingAroundObs.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class BlockPopCorn : public BlockObstacle, public IMatchingAroundObs, public IHPBlock {
public:
    IMatchingAroundObs* AsMatchingAroundObs() override { return this; }
    IHPBlock* AsHPBlock() override { return this; }
    static inline const std::string POP_EFFECT = "FX_Popcorn";
    static inline const std::string POP_TRIGGER = "popcorn_lv";
    static inline const std::string HIT_SOUND = "zk_sfx_ob_popcorn";
    static inline const std::string BURST_SOUND = "zk_sfx_ob_popcorn_ending";
    static constexpr float BURST_DELAY = 0.5f;
    static constexpr float COLLECT_DELAY = 0.5f;
    static constexpr float SECONDS_PER_UNIT = 0.08f;

    int32_t hp = 1;
    int32_t nowPlayingDamageEffectCount = 0;

    // "opo" and the hit points ("opo1"); the name is ignored.
    void SetIcon(const std::string& spriteName) override;
    // Only shows the piece with 1 hit point; the factory draws it when it sets the hit points.
    void ShowFromPool() override;
    void OnDamageByItem(HardItemController* controller) override;
    void OnDamageBy(Block* block) override;
    // The obstacles' cover rule, and a rope or bubble takes the hit as a match of its block.
    bool CheckBlockCoverOnMatching() override;
    // A match beside it, unless its cover is a rope or a bubble.
    void OnMatchingAround() override;
    void SetHP(int32_t value) override;
    int32_t GetHP() const override { return hp; }

    void Damage();

private:
    void PlayDamageEffect(int32_t hpBefore);
    void Attack();
    void Collecting();
    static void MoveGoal(TileSlot* cell, const std::string& goalCode,
                         engine::WeakRef<engine::GameObject> marker);
};
