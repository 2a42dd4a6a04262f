/*
 * Converts level records between JSON and LevelData. All reading, from a file or through the JSON
 * library's from_json hook, ends in FromJson, which checks the field types; all writing ends in
 * the LevelJson template. The two sides share no key table, so a new field must be added to both
 * under the same key, or it is lost when a record is stored and read again.
 */
#include "data/records/LevelData.h"

#include <nlohmann/json.hpp>

#include "data/defines/JsonReader.h"

LevelData LevelData::FromJson(const nlohmann::json& node, const std::string& source) {
    JsonReader r(node, source);
    r.RequireObject();
    LevelData d;
    // Each read passes the field's own current value as the fallback, so the defaults are kept in
    // one place, the struct's initialisers.
    d.gid = r.Int("gid", d.gid);
    d.tile = r.String("tile", d.tile);
    d.tile_cover_data = r.String("tile_cover_data", d.tile_cover_data);
    d.block_data = r.String("block_data", d.block_data);
    d.block_cover_data = r.String("block_cover_data", d.block_cover_data);
    d.drop_block_data = r.String("drop_block_data", d.drop_block_data);
    d.drop_rate = r.String("drop_rate", d.drop_rate);
    d.goal_data = r.String("goal_data", d.goal_data);
    d.block_generator_data = r.String("block_generator_data", d.block_generator_data);
    d.general_generator = r.String("general_generator", d.general_generator);
    d.bringdown_max_count = r.Int("bringdown_max_count", d.bringdown_max_count);
    d.game_mode = r.Int("game_mode", d.game_mode);
    d.star_point_1 = r.Int("star_point_1", d.star_point_1);
    d.star_point_2 = r.Int("star_point_2", d.star_point_2);
    d.star_point_3 = r.Int("star_point_3", d.star_point_3);
    d.move = r.Int("move", d.move);
    d.moves_crystal = r.Int("moves_crystal", d.moves_crystal);
    d.startTimeStamp = r.Float("startTimeStamp", d.startTimeStamp);
    d.difficulty = r.Int("difficulty", d.difficulty);
    d.last_update_date = r.String("last_update_date", d.last_update_date);
    if (r.Has("isHardLevel")) {
        // The flag arrives as a bool, or as 0 and 1 from older server rows.
        JsonReader flag = r.Get("isHardLevel");
        // The JSON type is tested before the value is read, because two types are accepted. true
        // and 1 give a hard level, false and 0 a normal one; 2, 1.0 and "1" are refused.
        if (flag.node().is_boolean()) {
            d.isHardLevel = flag.AsBool();
        } else if (flag.node().is_number_integer()) {
            const int32_t v = flag.AsInt();
            if (v != 0 && v != 1)
                flag.Fail("expected a bool, or 0 or 1");
            d.isHardLevel = v == 1;
        } else {
            flag.Fail("expected a bool");
        }
    }
    return d;
}

LevelData LevelData::LoadFromFile(const std::filesystem::path& path) {
    // The path doubles as the source name, so an error in a field points to the file it came from.
    const nlohmann::json document = JsonReader::ReadFile(path);
    return FromJson(document, path.string());
}

namespace {

// One template serves both JSON classes, so their members cannot drift apart. The plain class
// sorts its keys by name, while the ordered one keeps the order of this list.
template <class Json>
Json LevelJson(const LevelData& d) {
    // Every field is written, defaults included, so a stored record does not depend on the
    // defaults in force when it is read back.
    return Json{
        {"gid", d.gid},
        {"tile", d.tile},
        {"tile_cover_data", d.tile_cover_data},
        {"block_data", d.block_data},
        {"block_cover_data", d.block_cover_data},
        {"drop_block_data", d.drop_block_data},
        {"drop_rate", d.drop_rate},
        {"goal_data", d.goal_data},
        {"block_generator_data", d.block_generator_data},
        {"general_generator", d.general_generator},
        {"bringdown_max_count", d.bringdown_max_count},
        {"game_mode", d.game_mode},
        {"star_point_1", d.star_point_1},
        {"star_point_2", d.star_point_2},
        {"star_point_3", d.star_point_3},
        {"move", d.move},
        {"moves_crystal", d.moves_crystal},
        {"startTimeStamp", d.startTimeStamp},
        {"difficulty", d.difficulty},
        {"last_update_date", d.last_update_date},
        {"isHardLevel", d.isHardLevel},
    };
}

}  // namespace

nlohmann::json LevelData::ToJson() const {
    return LevelJson<nlohmann::json>(*this);
}

void to_json(nlohmann::json& j, const LevelData& level) {
    j = LevelJson<nlohmann::json>(level);
}

void to_json(nlohmann::ordered_json& j, const LevelData& level) {
    j = LevelJson<nlohmann::ordered_json>(level);
}

void from_json(const nlohmann::json& j, LevelData& level) {
    // The whole record is replaced: a key absent from the JSON resets its field to the default. If
    // FromJson throws, the assignment is not reached and the target keeps its old content.
    level = LevelData::FromJson(j, "level record");
}

std::string LevelData::Name() const {
    return "level " + std::to_string(gid);
}
