#pragma once
// The cell layers of a level record, checked and read: tiles, tile covers, spawner cells, the
// piece of every cell and the covers on pieces. The layer texts come from the server, so every
// entry is checked before the board is built: its shape, its numbers, its position on the
// board, and that a piece or tile can be made from its code with hit points and sizes in range.
// A record that breaks any of this is rejected with a DataError naming the layer and the entry.
//
// Grammar: entries are separated by "/" and the parts of an entry by "_"; column 0 is at the
// left and row 0 at the bottom. `block_data` holds one code per cell in column-major order
// (entry k is column k / 9, row k % 9), at least 81 entries (later ones are ignored).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/defines/GameDefine.h"

struct BlockContent;
struct LevelData;

struct LevelCellEntry {
    int32_t col = 0;
    int32_t row = 0;
    std::string code;  // empty for a spawner cell
    bool operator==(const LevelCellEntry&) const = default;
};

struct LevelLayers {
    static constexpr int32_t CELL_COUNT = GameDefine::MAX_COL * GameDefine::MAX_ROW;

    std::vector<LevelCellEntry> tiles;           // `tile`
    std::vector<LevelCellEntry> tileCovers;      // `tile_cover_data`
    std::vector<LevelCellEntry> generators;      // `general_generator`
    std::array<std::string, CELL_COUNT> blocks;  // `block_data`, index col * 9 + row
    std::vector<LevelCellEntry> blockCovers;     // `block_cover_data`

    const std::string& BlockAt(int32_t col, int32_t row) const {
        return blocks[static_cast<std::size_t>(col * GameDefine::MAX_ROW + row)];
    }

    // Checks and reads the five layers of `record` against the block content (specifications,
    // default codes and code rules). Throws DataError on the first fault.
    static LevelLayers Parse(const LevelData& record, const BlockContent& content);

    // Checks one piece code as a level or a spawner names it: the factory can make it (a spec
    // exists for its spec code), a rocket, TNT or boomerang code carries its direction and
    // colour, and hit points are a digit in the kind's range; with `asCover` it must be a
    // cover, otherwise it must not be one. Returns the empty text when the code is good, else
    // the reason. The markers of the block layer ("bla", "0", "br", random specials) are not
    // piece codes.
    static std::string CheckPieceCode(const std::string& code, const BlockContent& content, bool asCover);
};
