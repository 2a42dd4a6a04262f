#pragma once
// One level record as the game server writes it and the level cache stores it: a JSON object
// whose keys are the field names below. The layer texts keep the server's own grammar; the level
// reader (LevelLayers, LevelDataParser) checks and reads them.
#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

struct LevelData {
    int32_t gid = 0;
    std::string tile;
    std::string tile_cover_data;
    std::string block_data;
    std::string block_cover_data;
    std::string drop_block_data;
    std::string drop_rate;
    std::string goal_data;
    std::string block_generator_data;  // carried and cached, read by no part of the game
    std::string general_generator;
    int32_t bringdown_max_count = 0;
    int32_t game_mode = 0;  // GameDefine::COLLECT_MODE .. SPLASH_MODE
    int32_t star_point_1 = 0;
    int32_t star_point_2 = 0;
    int32_t star_point_3 = 0;
    int32_t move = 0;
    int32_t moves_crystal = 0;  // carried and cached, read by no part of the game
    // Client only: real time in seconds since the application started, set when the level starts.
    float startTimeStamp = 0.0f;
    int32_t difficulty = 0;
    std::string last_update_date = "2020-03-19 07:27:56";
    bool isHardLevel = false;

    // Reads a record. Absent fields keep their defaults; a field of the wrong type throws
    // DataError naming `source` and the field. Fields the record does not know are ignored, so
    // a newer server may add some.
    static LevelData FromJson(const nlohmann::json& node, const std::string& source);
    static LevelData LoadFromFile(const std::filesystem::path& path);
    nlohmann::json ToJson() const;

    // "level <gid>", the name of the record in errors and logs.
    std::string Name() const;

    bool operator==(const LevelData&) const = default;
};

// The JSON of the level cache and the server messages: the same members as ToJson, in the order
// above; reading goes through FromJson (a field of the wrong type throws DataError).
void to_json(nlohmann::json& j, const LevelData& level);
void to_json(nlohmann::ordered_json& j, const LevelData& level);
void from_json(const nlohmann::json& j, LevelData& level);
