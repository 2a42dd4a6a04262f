#pragma once
// Level records for tests: a playable record, and `block_data` written as the board is seen
// (rows from the top down), turned into the record's column-major order.
#include <string>
#include <vector>

#include "data/LevelData.h"

namespace levelfixtures {

// Nine rows of nine codes separated by spaces, the first row the top one ("." for an empty cell).
inline std::string BlockData(const std::vector<std::string>& rowsTopDown) {
    std::vector<std::vector<std::string>> grid;
    for (const std::string& line : rowsTopDown) {
        std::vector<std::string> cells;
        std::size_t start = 0;
        while (start <= line.size()) {
            std::size_t end = line.find(' ', start);
            if (end == std::string::npos)
                end = line.size();
            if (end > start)
                cells.push_back(line.substr(start, end - start));
            start = end + 1;
        }
        grid.push_back(cells);
    }
    std::string text;
    for (int k = 0; k < 81; ++k) {
        const int col = k / 9, row = k % 9;
        std::string code = grid.at(static_cast<std::size_t>(8 - row)).at(static_cast<std::size_t>(col));
        if (code == ".")
            code.clear();
        if (k > 0)
            text += "/";
        text += code;
    }
    return text;
}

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
