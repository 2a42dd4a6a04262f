#pragma once
// The rope cover ("oro" + hit points, 4 when taken from the pool). A match of the block under it,
// special blocks, items and wind each cost one hit point; the block stays where it is, and a
// match beside it does nothing to the rope. At 0 the block is free at once (its cell locked for
// 0.7 s), the goal display counts down at once, and when the last tick ends the freed block's
// cell looks for a ready-made match.
#include <cstdint>

#include "board/model/BlockCover.h"
#include "board/model/IHPBlock.h"
#include "board/model/IMatchingDirectObs.h"

class BlockRope : public BlockCover, public IMatchingDirectObs, public IHPBlock {
public:
    IMatchingDirectObs* AsMatchingDirectObs() override { return this; }
    IHPBlock* AsHPBlock() override { return this; }
    bool AbsorbsEveryHit() const override { return true; }
    static inline const std::string TICK_EFFECT = "FX_Tick";
    static inline const std::string HIT_SOUND = "zk_sfx_ob_rope";
    static constexpr float BREAK_LOCK_TIME = 0.7f;

    void ShowFromPool() override;
    // The base code and the hit points; the name is ignored.
    void SetIcon(const std::string& spriteName) override;
    void OnMatching(bool useEffect) override { Damage(); }
    void OnDamageBy(Block* block) override { Damage(); }
    void OnDamageByItem(HardItemController* controller) override { Damage(); }
    void SetHP(int32_t value) override;
    int32_t GetHP() const override { return _hp; }

    void Damage();

private:
    void PlayTickEffect(int32_t hpBefore);
    void Die();
    void AfterBreak();

    int32_t _hp = 4;
    TileSlot* _brokenCell = nullptr;  // cells live as long as the level
};
