/*
 * Turns the texts of a level record into spawn codes, spawn weights and goal counts by splitting
 * them on nested separators. The text parsers are static and keep no state, so the checking pass
 * and the filling pass both run them on the same record. Parse checks first when it has block
 * content, then reads everything into local tables and moves them out last. Faults leave as a
 * DataError with the record's name, the field and a reason, while some incomplete entries are
 * simply skipped.
 */
#include "level/flow/LevelDataParser.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "board/content/BlockContent.h"
#include "board/content/LevelText.h"
#include "board/model/BlockCode.h"
#include "board/model/LevelLayers.h"
#include "data/defines/DataError.h"
#include "data/defines/GameDefine.h"
#include "level/flow/IngameDataStorage.h"

namespace {

[[noreturn]] void Fail(const LevelData& record, const char* field, const std::string& reason) {
    throw DataError(record.Name(), field, reason);
}

// A drop column beyond the board would never be read by a spawner: a misplaced separator.
void CheckDropColumn(const LevelData& record, const char* field, std::size_t column) {
    // CURRENT_MAX_COL is the index of the last column, not a count: column 8 passes and column 9
    // is rejected.
    if (column > static_cast<std::size_t>(GameDefine::CURRENT_MAX_COL))
        Fail(record, field,
             "column " + std::to_string(column) + " has codes but the board has columns 0 to 8");
}

bool IsGoalOfSomePiece(const std::string& goal, const BlockContent& content) {
    // A boomerang counts towards its own coloured goal ("B_b3"), which no block-table row names.
    const std::string boomerangPrefix = GameDefine::BOOMERANG + "_";
    // The length must match exactly and the last two characters must be a 'b' and a digit from 1
    // to 7, so "B_b8" and "B_b12" fall through to the tables below.
    if (goal.size() == boomerangPrefix.size() + 2 &&
        goal.compare(0, boomerangPrefix.size(), boomerangPrefix) == 0 &&
        goal[boomerangPrefix.size()] == 'b' && goal.back() >= '1' && goal.back() <= '7')
        return true;
    for (const BlockSpec& spec : content.blockSpecDB.blockSpecList)
        if (spec.goal_code == goal)
            return true;
    for (const BlockSpec& spec : content.tileSpecDB.blockSpecList)
        if (spec.goal_code == goal)
            return true;
    return false;
}

}  // namespace

// Position gives the column, so empty column texts still count. "b1/br__b2" gives column 0 the
// list {b1} and column 2 the list {b2}; column 1 gets no key, and neither does a column holding
// only random codes.
std::map<int32_t, std::vector<std::string>> LevelDataParser::ParseDefaultDropBlocks(
    const LevelData& levelData) {
    std::map<int32_t, std::vector<std::string>> columns;
    const std::vector<std::string_view> columnTexts = LevelText::Split(levelData.drop_block_data, '_');
    for (std::size_t col = 0; col < columnTexts.size(); ++col) {
        if (columnTexts[col].empty())
            continue;
        CheckDropColumn(levelData, "drop_block_data", col);
        for (std::string_view code : LevelText::Split(columnTexts[col], '/')) {
            if (code == GameDefine::BLOCK_RANDOM)
                continue;
            columns[static_cast<int32_t>(col)].emplace_back(code);
        }
    }
    return columns;
}

// Columns are split on "|" because "_" already separates a code from its weight. "b1_30/x_y_20" in
// column 0 gives b1 the weight 30 and x_y the weight 20, and adds 50 to the total. The totals run
// over all columns together.
void LevelDataParser::ParseDropRate(const LevelData& levelData, LevelDropTables& dropTables) {
    dropTables.dicDropRate.clear();
    dropTables.allDropBlocks.clear();
    int64_t total = 0;
    int64_t generalTotal = 0;
    const std::vector<std::string_view> columnTexts = LevelText::Split(levelData.drop_rate, '|');
    for (std::size_t col = 0; col < columnTexts.size(); ++col) {
        // The lookup creates the list, so an empty column still gets an empty entry in
        // dicDropRate, unlike in ParseDefaultDropBlocks.
        std::vector<BlockCodeAndCount>& list = dropTables.dicDropRate[static_cast<int32_t>(col)];
        if (columnTexts[col].empty())
            continue;
        CheckDropColumn(levelData, "drop_rate", col);
        for (std::string_view entry : LevelText::Split(columnTexts[col], '/')) {
            const std::vector<std::string_view> parts = LevelText::Split(entry, '_');
            // An entry without a weight, such as "b1" or "b1_", is skipped and not rejected; a
            // weight that is present but unreadable is an error.
            if (parts.size() < 2 || parts[1].empty())
                continue;
            BlockCodeAndCount pair;
            std::string_view weightText;
            if (parts.size() == 2) {
                pair.code = std::string(parts[0]);
                weightText = parts[1];
            } else {
                pair.code = std::string(parts[0]) + "_" + std::string(parts[1]);
                weightText = parts[2];
            }
            const std::optional<int32_t> weight = LevelText::ReadDecimal(weightText);
            if (!weight)
                Fail(levelData, "drop_rate",
                     "column " + std::to_string(col) + ", entry \"" + std::string(entry) +
                         "\": the weight \"" + std::string(weightText) + "\" is not a decimal number");
            pair.percentage = *weight;
            list.push_back(pair);
            // Each general entry is appended, repeats across columns included, and its weight goes
            // into generalTotal; the two lists below leave repeats out.
            if (BlockCode::IsGeneralBlockCode(pair.code)) {
                dropTables.allGeneralBlockCodeAndCount.push_back(pair);
                generalTotal += pair.percentage;
            }
            if (std::find(dropTables.allDropBlocks.begin(), dropTables.allDropBlocks.end(), pair.code) ==
                dropTables.allDropBlocks.end())
                dropTables.allDropBlocks.push_back(pair.code);
            if (std::find(dropTables.allDropBlockCodeAndCount.begin(),
                          dropTables.allDropBlockCodeAndCount.end(),
                          pair) == dropTables.allDropBlockCodeAndCount.end())
                dropTables.allDropBlockCodeAndCount.push_back(pair);
            // Summed in 64 bits and compared after each entry, so the total is known to fit before
            // it is narrowed to int32_t at the end.
            total += pair.percentage;
            if (total > std::numeric_limits<int32_t>::max())
                Fail(levelData, "drop_rate", "the weights add up to more than a 32-bit total");
        }
    }
    dropTables.dropBlockTotalPercent = static_cast<int32_t>(total);
    dropTables.dropGeneralBlockTotalPercent = static_cast<int32_t>(generalTotal);
}

// "b1_20/x_y_3" asks for 20 of b1 and 3 of x_y, before the codes are translated. An entry with no
// "_" is skipped, and anything after a third part is ignored.
GoalTable LevelDataParser::ParseGoals(const LevelData& levelData, const BlockCodeTable& goalCodeTable) {
    GoalTable goals;
    for (std::string_view entry : LevelText::Split(levelData.goal_data, '/')) {
        if (entry.empty())
            break;
        const std::vector<std::string_view> parts = LevelText::Split(entry, '_');
        if (parts.size() < 2)
            continue;
        std::string code;
        std::string_view countText;
        if (parts.size() == 2) {
            code = std::string(parts[0]);
            countText = parts[1];
        } else {
            code = std::string(parts[0]) + "_" + std::string(parts[1]);
            countText = parts[2];
        }
        // The table is asked first and the sofa rule is applied to its answer, so a code mapped to
        // one beginning with "tsf" is converted as well. An empty answer means no mapping, and the
        // record's own code stays.
        const std::string& mapped = goalCodeTable.GetDefaultCode(code);
        if (!mapped.empty())
            code = mapped;
        if (code.size() >= 4 && code.compare(0, 3, "tsf") == 0)
            code = BlockCode::SofaGoalCode(code);
        const std::optional<int32_t> count = LevelText::ReadDecimal(countText);
        if (!count)
            Fail(levelData, "goal_data",
                 "entry \"" + std::string(entry) + "\": the count \"" + std::string(countText) +
                     "\" is not a decimal number");
        goals.Set(code, *count);
    }
    return goals;
}

void LevelDataParser::Validate(const LevelData& levelData, const BlockContent& content) {
    if (levelData.game_mode < GameDefine::COLLECT_MODE || levelData.game_mode > GameDefine::SPLASH_MODE)
        Fail(levelData, "game_mode", std::to_string(levelData.game_mode) + " is not a game mode (0 to 3)");
    if (levelData.move < 1)
        Fail(levelData, "move", "a level needs at least one move");
    if (levelData.bringdown_max_count < 0)
        Fail(levelData, "bringdown_max_count", "must not be negative");

    LevelLayers::Parse(levelData, content);

    for (const auto& [col, codes] : ParseDefaultDropBlocks(levelData)) {
        for (const std::string& code : codes) {
            if (code.empty())
                continue;  // an empty code only makes its spawner skip a turn
            // CheckPieceCode answers with a description of the fault; an empty string means the
            // code is accepted.
            const std::string fault = LevelLayers::CheckPieceCode(code, content, false);
            if (!fault.empty())
                Fail(levelData, "drop_block_data",
                     "column " + std::to_string(col) + ", \"" + code + "\": " + fault);
        }
    }
    LevelDropTables drops;
    // Parsed into a local table that is dropped at the end: the parse itself checks columns,
    // weights and the total, and the loop then checks each code.
    ParseDropRate(levelData, drops);
    for (const auto& [col, list] : drops.dicDropRate) {
        for (const BlockCodeAndCount& pair : list) {
            if (pair.code == GameDefine::BLOCK_RANDOM)
                continue;
            const std::string fault = LevelLayers::CheckPieceCode(pair.code, content, false);
            if (!fault.empty())
                Fail(levelData, "drop_rate",
                     "column " + std::to_string(col) + ", \"" + pair.code + "\": " + fault);
        }
    }

    // The goals are checked under their translated codes, since ParseGoals has already applied the
    // goal table and the sofa rule.
    for (const auto& [goal, count] : ParseGoals(levelData, content.goalCodeTable)) {
        if (!IsGoalOfSomePiece(goal, content))
            Fail(levelData, "goal_data", "no piece or tile counts towards the goal \"" + goal + "\"");
    }
}

void LevelDataParser::Parse(const LevelData& levelData, LevelDropTables& dropTables,
                            IngameDataStorage& storage) {
    // Stored before the check, so levelData() returns this record even when Validate throws.
    _levelData = levelData;
    if (blockContent)
        Validate(levelData, *blockContent);
    _log.Log(levelData.ToJson().dump());

    // Everything is read before anything is stored, so a rejected record changes nothing.
    LevelDropTables tables;
    tables.dicDefaultDropBlocks = ParseDefaultDropBlocks(levelData);
    ParseDropRate(levelData, tables);
    // This uses the component's own goalCodeTable while Validate uses the one in the content, so
    // both have to hold the same mapping for the check to cover the goals stored here.
    GoalTable goals = ParseGoals(levelData, goalCodeTable);

    dropTables = std::move(tables);
    storage.goalBlocks = std::move(goals);
    storage.bringDownMaxCount = levelData.bringdown_max_count;
}
