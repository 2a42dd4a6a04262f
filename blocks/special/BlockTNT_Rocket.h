#pragma once
// TNT with rocket ("14"): three rows and three columns. At its run it pulls the coloured blocks
// of the 3 by 3 square around it into its cell (they break at the centre), hits the obstacles and
// covered blocks there at once and keeps the special blocks there for its attack; 1.36 s later it
// fires those special blocks and sweeps the rows row, row + 1, row - 1 outward from two cells
// away, and 0.83 s after that the columns col, col - 1, col + 1 the same way; then it leaves.
#include <vector>

#include "blocks/special/BlockMix.h"

class BlockTNT_Rocket : public BlockMix {
public:
    static constexpr float PULL_LOCK_TIME = 2.5f;
    static constexpr float PULL_MOVE_TIME = 0.3f;
    static constexpr float ATTACK_DELAY = 1.36f;
    static constexpr float COLUMN_SWEEP_DELAY = 0.83f;

    void Run() override;
    void Attack() override;
    void OnReturnToPool() override;

    // The side of the sub block as the merge effect names it: "L", "R", "U" or "D".
    std::string SideName() const;
    const BlockMix::MixSource& RocketSource() const;

private:
    void PlayMergeEffect();
    void PullIn();
    void Sweep(bool rows);

    std::vector<TileSlot*> _aroundSpecialBlocks;  // cells live as long as the level
};
