/*
 * Converts boards between readable rows of text and the flat string a level record holds, and
 * supplies ready-made boards. BoardRecord() builds on BlockData(), while Put() edits the rows
 * beforehand.
 */
#include "tests/support/BoardText.h"

#include <sstream>

namespace testsupport {

// The first text row is the top, so it lands in grid[8]. Cell (c, r) becomes entry c * 9 + r of
// 81, and an empty cell leaves nothing between its slashes. Short input leaves the rest empty.
std::string BlockData(const std::vector<std::string>& rows) {
    std::vector<std::vector<std::string>> grid(9, std::vector<std::string>(9));
    for (size_t i = 0; i < rows.size() && i < 9; ++i) {
        std::istringstream in(rows[i]);
        std::string token;
        for (size_t c = 0; c < 9 && in >> token; ++c) grid[8 - i][c] = token == "." ? "" : token;
    }
    std::string out;
    for (size_t c = 0; c < 9; ++c)
        for (size_t r = 0; r < 9; ++r) {
            if (c || r)
                out += "/";
            out += grid[r][c];
        }
    return out;
}

LevelData BoardRecord(const std::vector<std::string>& rows) {
    LevelData level;
    level.gid = 1;
    level.block_data = BlockData(rows);
    level.move = 20;
    level.goal_data = "b1_99";
    level.game_mode = 0;
    return level;
}

// Works on a copy of the rows. Nothing is range-checked: the row must be 0 to 8 with nine lines
// given, and `col` must name an existing token. Tokens are split at single spaces.
std::vector<std::string> Put(std::vector<std::string> rows, int col, int row, const std::string& token) {
    std::vector<std::string> tokens;
    std::string& line = rows[static_cast<size_t>(8 - row)];
    size_t start = 0;
    while (start <= line.size()) {
        size_t end = line.find(' ', start);
        if (end == std::string::npos)
            end = line.size();
        tokens.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    tokens[static_cast<size_t>(col)] = token;
    line.clear();
    for (size_t i = 0; i < tokens.size(); ++i) line += (i ? " " : "") + tokens[i];
    return rows;
}

std::vector<std::string> StripesWithOneSwap() {
    return {
        "b1 b1 b4 b2 b3 b4 b1 b2 b3", "b3 b4 b1 b3 b2 b3 b4 b1 b2", "b3 b4 b1 b2 b3 b4 b1 b2 b3",
        "b1 b2 b3 b4 b1 b2 b3 b4 b1", "b2 b3 b4 b1 b2 b3 b4 b1 b2", "b3 b4 b1 b2 b3 b4 b1 b2 b3",
        "b1 b2 b3 b4 b1 b2 b3 b4 b1", "b2 b3 b4 b1 b2 b3 b4 b1 b2", "b3 b4 b1 b2 b3 b4 b1 b2 b3",
    };
}

// Rows alternate between two patterns shifted by two colours, so column 0 reads b1, b3, b1 and no
// three equal blocks meet.
std::vector<std::string> PlainRows() {
    return {"b1 b2 b3 b4 b1 b2 b3 b4 b1", "b3 b4 b1 b2 b3 b4 b1 b2 b3", "b1 b2 b3 b4 b1 b2 b3 b4 b1",
            "b3 b4 b1 b2 b3 b4 b1 b2 b3", "b1 b2 b3 b4 b1 b2 b3 b4 b1", "b3 b4 b1 b2 b3 b4 b1 b2 b3",
            "b1 b2 b3 b4 b1 b2 b3 b4 b1", "b3 b4 b1 b2 b3 b4 b1 b2 b3", "b1 b2 b3 b4 b1 b2 b3 b4 b1"};
}

}  // namespace testsupport
