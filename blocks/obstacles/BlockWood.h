#pragma once
// The wood obstacle ("ot" with its hit points as last digit; the bare "ot" has 1). Every hit of
// any kind (a match beside it, a special block, an item, a wind press) costs one hit point; at 0
// it leaves the board and, when wood is a goal, counts at once.
#include <cstdint>

#include "board/model/BlockObstacle.h"
#include "board/model/IHPBlock.h"
#include "board/model/IMatchingAroundObs.h"

class BlockWood : public BlockObstacle, public IMatchingAroundObs, public IHPBlock {
public:
    IMatchingAroundObs* AsMatchingAroundObs() override { return this; }
    IHPBlock* AsHPBlock() override { return this; }
    static inline const std::string BREAK_EFFECT = "FX_WoodB";
    static constexpr float BREAK_EFFECT_TIME = 0.9f;
    static inline const std::string HIT_SOUND = "zk_sfx_ob_wood_block";

    int32_t hp = 1;

    // Only shows the piece with 1 hit point; the factory draws it when it sets the hit points.
    void ShowFromPool() override;
    // "ot" at 1 hit point, else "ot" and the hit points ("ot2", "ot3"); the name is ignored.
    void SetIcon(const std::string& spriteName) override;
    void OnDamageByItem(HardItemController* controller) override { OnDamageBy(nullptr); }
    void OnDamageBy(Block* block) override { Damage(); }
    bool CheckBlockCoverOnMatching() override { return CheckStandingObstacleCover(); }
    void OnMatchingAround() override { Damage(); }
    void SetHP(int32_t value) override;
    int32_t GetHP() const override { return hp; }

    void Damage();
};
