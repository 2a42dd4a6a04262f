#pragma once
// A level record for tests: one that plays (its `block_data` written as the board is seen, rows
// from the top down).
#include <string>
#include <vector>

#include "data/records/LevelData.h"
#include "tests/support/BoardText.h"

namespace levelfixtures {

using testsupport::BlockData;

inline LevelData Playable() {
    LevelData d;
    d.gid = 7;
    d.game_mode = 0;
    d.move = 20;
    d.block_data = BlockData({
        "br br br br br br br br br",
        "br br br br br br br br br",
        "br br br br br br br br br",
        "br br ot2 br br br ocu br br",
        "br br br br R1_b4 br br br br",
        "br br br br br br br br br",
        "bla bla br br br br br 0 0",
        "br br br T_r br br br 0 0",
        "br br br br br br br 0 0",
    });
    d.tile = "0_0_tsp/1_0_tsp/4_4_tsf1x22";
    d.tile_cover_data = "4_4_th2/5_4_th1/4_3_th2/5_3_th1";
    d.general_generator = "0_8/1_8/2_8/3_8/4_8/5_8/6_8/7_8/8_8";
    d.block_cover_data = "2_5_oro2/6_1_oac2";
    d.drop_block_data = "b1/br/b2_b3";
    d.drop_rate = "b1_30/b2_30/b3_40|b1_50/b2_50";
    d.goal_data = "b1_20/ot_3";
    return d;
}

}  // namespace levelfixtures
