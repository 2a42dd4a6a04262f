#pragma once
// Move balancing tables from the server's game data: rows of extra moves after losses in a row
// (`gameMoveFail`) and of moves taken away after wins in a row (`gameMoveSuccess`). Each table is
// read as 15 rows (one per 15 levels) of 10 counts (streak lengths 1 to 10, the last for 10 and
// more); rows are addressed by their position, not by `stage`.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/Json.h"

struct DynamicBalancingData {
    int32_t stage = 0;
    std::vector<int32_t> count_list;

    // Throws DataError naming `source` and the field for a malformed row.
    static DynamicBalancingData FromJson(const nlohmann::json& node, const std::string& source,
                                         const std::string& path);

    bool operator==(const DynamicBalancingData&) const = default;
};
NESTWELL_JSON(DynamicBalancingData, stage, count_list)

struct DynamicBalancingTables {
    std::vector<DynamicBalancingData> gameMoveFail;
    std::vector<DynamicBalancingData> gameMoveSuccess;

    // The change of a level's starting moves for a streak of `continiousCount` wins (not
    // `isFailUser`: zero or negative) or losses (`isFailUser`: zero or positive). A streak of 0
    // or less, an absent table, or a position the table does not have, gives 0; a level id below
    // 1 uses the first row.
    int32_t GetDynamicBalancingMoveCount(int32_t levelId, int32_t continiousCount, bool isFailUser) const;
};
