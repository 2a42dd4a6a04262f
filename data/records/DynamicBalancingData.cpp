/*
 * Reads one row of a move table from JSON and turns a level and a streak into a signed change of
 * moves. The level picks the row, the streak picks the column, and isFailUser picks both the table
 * and the sign.
 */
#include "data/records/DynamicBalancingData.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "data/defines/JsonReader.h"

DynamicBalancingData DynamicBalancingData::FromJson(const nlohmann::json& node, const std::string& source,
                                                    const std::string& path) {
    JsonReader reader(node, source, path);
    reader.RequireObject();
    DynamicBalancingData row;
    row.stage = reader.Int("stage", 0);
    // A row without the key keeps an empty list, for which the lookup gives 0.
    if (reader.Has("count_list")) {
        JsonReader list = reader.Array("count_list");
        for (std::size_t i = 0; i < list.Size(); ++i) row.count_list.push_back(list.At(i).AsInt());
    }
    return row;
}

int32_t DynamicBalancingTables::GetDynamicBalancingMoveCount(int32_t levelId, int32_t continiousCount,
                                                             bool isFailUser) const {
    if (continiousCount <= 0)
        return 0;
    // ceil(levelId / 15), at most 15, minus one: levels 1 to 15 use row 0, 211 and above row 14.
    const int32_t stageRow = levelId <= 0 ? 0 : (levelId + 14) / 15;
    const int32_t row = std::max(0, std::min(stageRow, 15) - 1);
    // A streak of 3 uses column 2; 10 and above use column 9. With level 31, (31 + 14) / 15 = 3,
    // so that count comes from row 2.
    const int32_t column = std::min(continiousCount, 10) - 1;
    const std::vector<DynamicBalancingData>& table = isFailUser ? gameMoveFail : gameMoveSuccess;
    if (table.empty() || row >= static_cast<int32_t>(table.size()))
        return 0;
    const std::vector<int32_t>& counts = table[static_cast<std::size_t>(row)].count_list;
    if (column >= static_cast<int32_t>(counts.size()))
        return 0;
    const int32_t value = counts[static_cast<std::size_t>(column)];
    // A stored 2 gives 2 after losses and -2 after wins.
    return isFailUser ? value : -value;
}
