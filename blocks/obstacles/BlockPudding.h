#pragma once
// The pudding cover ("opu" + hit points, 6 when taken from the pool). Matches beside its block,
// special blocks, items and wind each cost one hit point; a match of the block under it leaves
// both as they are. At 0 it breaks: a cherry under it is collected, any other block is freed and
// its cell looks for a ready-made match 30 frames later. A pudding counts toward no goal itself.
#include <cstdint>

#include "board/model/BlockCover.h"
#include "board/model/IHPBlock.h"
#include "board/model/IMatchingAroundObs.h"

class BlockPudding : public BlockCover, public IMatchingAroundObs, public IHPBlock {
public:
    IMatchingAroundObs* AsMatchingAroundObs() override { return this; }
    IHPBlock* AsHPBlock() override { return this; }
    static inline const std::string HIT_EFFECT = "FX_Pudding";
    static inline const std::string HIT_SOUND = "zk_sfx_ob_pudding";
    static constexpr int COMBO_CHECK_FRAMES = 30;

    void ShowFromPool() override;
    // The base code and the hit points, then "_1" over a block that is not a cherry at 1 or 2 hit
    // points; the name is ignored.
    void SetIcon(const std::string& spriteName) override;
    void ConnectedParentBlock(Block* block) override;
    void OnDamageBy(Block* block) override { Damage(); }
    void OnDamageByItem(HardItemController* controller) override { Damage(); }
    void OnMatchingAround() override { Damage(); }
    void SetHP(int32_t value) override;
    int32_t GetHP() const override { return _hp; }

    bool HasCherry() const;
    void Damage();
    void Die();

private:
    void PlayDamageEffect(int32_t hpBefore);

    int32_t _hp = 6;
};
