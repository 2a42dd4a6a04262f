#pragma once
// The cushion ("ocu" with 1 hit point, "ocu2" with 2). Every hit costs one hit point; at 0 its
// cell is locked for 0.3 s, it leaves the board, and 0.5 s later, when cushions are a goal, a
// cushion flies from its cell to the goal icon. A cushion without a cover stops a rocket wave.
#include <cstdint>

#include "board/model/BlockObstacle.h"
#include "board/model/IHPBlock.h"
#include "board/model/IMatchingAroundObs.h"

class BlockCushion : public BlockObstacle, public IMatchingAroundObs, public IHPBlock {
public:
    IMatchingAroundObs* AsMatchingAroundObs() override { return this; }
    IHPBlock* AsHPBlock() override { return this; }
    static inline const std::string HIT_EFFECT = "FX_Cushion";
    static inline const std::string HIT_SOUND = "zk_sfx_ob_cushion";
    static constexpr float DEATH_LOCK_TIME = 0.3f;
    static constexpr float COLLECT_DELAY = 0.5f;

    // "ocu" at 1 hit point, otherwise "ocu2"; the name is ignored.
    void SetIcon(const std::string& spriteName) override;
    void OnDamageBy(Block* block) override;
    void OnDamageByItem(HardItemController* controller) override;
    bool CheckBlockCoverOnMatching() override { return CheckStandingObstacleCover(); }
    void OnMatchingAround() override;
    void SetHP(int32_t value) override;
    int32_t GetHP() const override { return _hp; }

    void Damage();

private:
    int32_t _hp = 1;
};
