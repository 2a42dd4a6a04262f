#pragma once
// Reads a level record at level start into the tables the board and the level state work
// from: the codes each column spawns first, the spawn weights per column, the goals with their
// target counts and the bring-down limit. With the block content set it first checks the whole
// record (its header, every layer, every drop and goal code) and rejects a record that cannot
// be played with a DataError, before anything is filled.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "board/content/BlockCodeTable.h"
#include "board/content/GoalTable.h"
#include "board/drops/LevelDropTables.h"
#include "data/records/LevelData.h"
#include "engine/core/Component.h"
#include "framework/services/TLog.h"

struct BlockContent;
class IngameDataStorage;

class LevelDataParser : public engine::Component {
public:
    // A goal code as the record writes it -> the code its goal is counted under (set with the
    // scene from the block content).
    BlockCodeTable goalCodeTable;
    // The content the record is checked against; when null, only the shapes of the drop and goal
    // texts are checked.
    const BlockContent* blockContent = nullptr;

    // Keeps the record, checks it, and fills `dropTables` (the board registry's drop tables)
    // and the goals and bring-down limit of `storage`, in that order.
    void Parse(const LevelData& levelData, LevelDropTables& dropTables, IngameDataStorage& storage);
    const LevelData& levelData() const { return _levelData; }

    // Checks a whole record against the block content, as `Parse` does: the header values,
    // every layer (LevelLayers::Parse), the drop codes and weights, and the goals (every goal
    // must be one that some piece or tile counts towards). Throws DataError on the first fault.
    static void Validate(const LevelData& levelData, const BlockContent& content);

    // `drop_block_data`: columns separated by "_", codes by "/"; "br" is left out.
    static std::map<int32_t, std::vector<std::string>> ParseDefaultDropBlocks(const LevelData& levelData);
    // `drop_rate`: columns separated by "|", entries by "/", each entry code_weight (or
    // part_part_weight, whose code is the first two parts joined by "_").
    static void ParseDropRate(const LevelData& levelData, LevelDropTables& dropTables);
    // `goal_data`: entries code_count separated by "/"; an empty entry ends the list.
    static GoalTable ParseGoals(const LevelData& levelData, const BlockCodeTable& goalCodeTable);

private:
    LevelData _levelData;
    VexaFramework::TLog _log{"LevelDataParser"};
};
