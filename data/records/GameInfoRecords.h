#pragma once
// The small rows of the game data (`GameInfoContainer`): the device-only sound options, the
// server's option rows, item descriptions and the in-level tutorial steps.
#include <cstdint>
#include <string>

#include "engine/io/Json.h"

// Sound switches of this device; they ride in the game-info file but never come from the server.
struct LocalGameOption {
    int32_t server_version = 0;
    bool Option_BGM = true;
    bool Option_SFX = true;

    bool operator==(const LocalGameOption&) const = default;
};
NESTWELL_JSON(LocalGameOption, server_version, Option_BGM, Option_SFX)

// One server option: its number and a decimal integer as text.
struct OptionInfo {
    int32_t oid = 0;
    std::string option_value;

    bool operator==(const OptionInfo&) const = default;
};
NESTWELL_JSON(OptionInfo, oid, option_value)

struct ItemInfoDesc {
    int32_t iid = 0;
    std::string item_desc;
    std::string name;
    int32_t unlock_level = 0;

    bool operator==(const ItemInfoDesc&) const = default;
};
NESTWELL_JSON(ItemInfoDesc, iid, item_desc, name, unlock_level)

// One step of an in-level tutorial.
struct TutorialIngameData {
    int32_t tid = 0;
    int32_t gid = 0;
    int32_t order = 0;
    std::string text_key;
    std::string blocker_position;
    int32_t is_action = 0;
    int32_t text_location = 0;
    std::string text_location_y;
    std::string finger_position;
    std::string arrow_position;
    int32_t item_index = 0;
    int32_t app_event_num = 0;
    int32_t t_type = 0;

    bool operator==(const TutorialIngameData&) const = default;
};
NESTWELL_JSON(TutorialIngameData, tid, gid, order, text_key, blocker_position, is_action, text_location,
              text_location_y, finger_position, arrow_position, item_index, app_event_num, t_type)

enum class Enum_TableType : int32_t { GameResulCalcTable = 0 };
