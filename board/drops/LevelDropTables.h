#pragma once
// What the level reader makes of a record's drop fields for the board registry: the codes each
// column spawns first, the weighted codes per column and the totals the random draws use.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One weighted code of a column's drop table.
struct BlockCodeAndCount {
    std::string code;
    int32_t percentage = 0;  // the weight
    bool operator==(const BlockCodeAndCount&) const = default;
};

struct LevelDropTables {
    // Column -> fixed codes, in level order ("br" is never among them).
    std::map<int32_t, std::vector<std::string>> dicDefaultDropBlocks;
    // Column -> weighted codes; every column the record names has a list, possibly empty.
    // (std::map: the lists keep their addresses, so spawners may hold them.)
    std::map<int32_t, std::vector<BlockCodeAndCount>> dicDropRate;
    std::vector<std::string> allDropBlocks;                      // every code once
    std::vector<BlockCodeAndCount> allDropBlockCodeAndCount;     // every pair once
    std::vector<BlockCodeAndCount> allGeneralBlockCodeAndCount;  // coloured-block pairs, per column
    int32_t dropBlockTotalPercent = 0;
    int32_t dropGeneralBlockTotalPercent = 0;

    void Clear() { *this = LevelDropTables(); }
};
