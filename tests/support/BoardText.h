#pragma once
// Boards written as text for tests: rows of nine codes separated by spaces, from the top (row 8)
// down to row 0, "." for an empty cell; and the level records built from them.
#include <string>
#include <vector>

#include "data/records/LevelData.h"

namespace testsupport {

// The rows as the record's `block_data` (column by column, bottom up).
std::string BlockData(const std::vector<std::string>& rows);
// A record of the rows: gid 1, 20 moves, the goal "b1_99", collect mode, no spawners.
LevelData BoardRecord(const std::vector<std::string>& rows);
// `rows` with the token at (col, row) replaced.
std::vector<std::string> Put(std::vector<std::string> rows, int col, int row, const std::string& token);
// Stripes of four colours with no three in a row anywhere and one swap that matches, in the
// top-left corner ((2, 7) up to (2, 8) makes b1 b1 b1 in row 8), so that the board is never
// shuffled for want of a move.
std::vector<std::string> StripesWithOneSwap();
// A board of coloured blocks with no ready-made match.
std::vector<std::string> PlainRows();

}  // namespace testsupport
