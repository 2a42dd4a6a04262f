#pragma once
// The acrylic cover ("oac" + hit points). Matches beside its block, special blocks, items and wind
// each cost one hit point; a match of the block under it leaves both as they are. At 0 it counts
// at once and leaves the block, whose cell looks for a ready-made match when the crack ends.
#include <cstdint>

#include "board/model/BlockCover.h"
#include "board/model/IHPBlock.h"
#include "board/model/IMatchingAroundObs.h"

class BlockAcrylic : public BlockCover, public IMatchingAroundObs, public IHPBlock {
public:
    IMatchingAroundObs* AsMatchingAroundObs() override { return this; }
    IHPBlock* AsHPBlock() override { return this; }
    static inline const std::string CRACK_EFFECT = "FX_Acrylic";
    static inline const std::string LAST_CRACK = "Acrylic1";
    static inline const std::string CRACK = "Acrylic2";

    // The base code and the hit points; the name is ignored.
    void SetIcon(const std::string& spriteName) override;
    void OnDamageBy(Block* block) override { Damage(); }
    void OnDamageByItem(HardItemController* controller) override { Damage(); }
    void OnMatchingAround() override { Damage(); }
    void SetHP(int32_t value) override;
    int32_t GetHP() const override { return _hp; }

    void Damage();

private:
    void PlayCrackEffect(const std::string& trigger);
    void Die();

    int32_t _hp = 2;
};
