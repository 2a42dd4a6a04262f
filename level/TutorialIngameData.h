#pragma once
// One row of the in-level tutorial, as the server sends it with the game data. Cell lists are
// written column, '_', row and joined by '^' ("3_4^4_4"); columns count from 0 at the left and
// rows from 0 at the bottom of the board.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/BoardTypes.h"

struct TutorialIngameData {
    int32_t tid = 0;
    int32_t gid = 0;
    int32_t order = 0;
    std::string text_key;
    std::string blocker_position;
    int32_t is_action = 0;      // 1: ends on the swap of the shown cells; 0: ends on a tap
    int32_t text_location = 0;  // 0: text panel above the anchor cell; otherwise below
    std::string text_location_y;
    std::string finger_position;
    std::string arrow_position;
    int32_t item_index = 0;
    int32_t app_event_num = 0;
    int32_t t_type = 0;  // 2: an item tutorial row

    static constexpr int32_t ITEM_TUTORIAL_TYPE = 2;

    // Reads the server's fields; a field of the wrong type throws DataError naming `source`.
    static TutorialIngameData FromJson(const nlohmann::json& json, const std::string& source);
    // The positions of a cell list. Malformed entries (not two decimal numbers) are skipped;
    // the caller looks the positions up on the board, where off-board ones find no cell.
    static std::vector<Coordi> ParsePositions(const std::string& text);
};
