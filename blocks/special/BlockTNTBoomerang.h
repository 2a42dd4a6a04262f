#pragma once
// TNT with boomerang ("t_boo"): three boomerangs fly from the piece's cell at once, then a TNT in
// the source TNT's colour takes the piece's place on the cell and fires a full TNT attack (first
// blast 0.9 s later, digging, second blast when the board settles). The piece itself stays off
// the board, hidden, until the level ends and the factory takes every piece back.
#include "blocks/special/BlockMix.h"

class BlockTNTBoomerang : public BlockMix {
public:
    static inline const std::string SHOOT_SOUND = "zk_sfx_in_tnt_boomerang_shoot";

    void Run() override;
    void Attack() override;
};
