#pragma once
// One row of the in-level tutorial, as the server sends it with the game data. Cell lists are
// written column, '_', row and joined by '^' ("3_4^4_4"); columns count from 0 at the left and
// rows from 0 at the bottom of the board.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/model/BoardTypes.h"
#include "data/records/GameInfoRecords.h"

// The rows themselves are the game data's records (data/GameInfoRecords.h); these are the
// in-level tutorial's readers of them.
class TutorialIngameRow {
public:
    static constexpr int32_t ITEM_TUTORIAL_TYPE = 2;  // t_type of an item tutorial row

    // Reads the server's fields; a field of the wrong type throws DataError naming `source`.
    static TutorialIngameData FromJson(const nlohmann::json& json, const std::string& source);
    // The positions of a cell list. Malformed entries (not two decimal numbers) are skipped;
    // the caller looks the positions up on the board, where off-board ones find no cell.
    static std::vector<Coordi> ParsePositions(const std::string& text);
};
