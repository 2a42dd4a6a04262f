// Level records from JSON: defaults, types, and the round trip the level cache relies on.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/defines/DataError.h"
#include "data/records/LevelData.h"
#include "tests/support/LevelFixtures.h"

// Small JSON texts and one filled record pass through LevelData::FromJson and ToJson, and the
// results are compared field by field. Absent keys leave a member at its initial value and a key
// the record doesn't have is passed over. A value of the wrong type throws DataError, which
// carries the field's name and the source label given as the second argument.
TEST(LevelDataTest, AbsentFieldsKeepTheirDefaults) {
    const LevelData d =
        LevelData::FromJson(nlohmann::json::parse(R"({"gid": 12, "move": 25, "extra": 1})"), "test");
    EXPECT_EQ(d.gid, 12);
    EXPECT_EQ(d.move, 25);
    EXPECT_EQ(d.tile, "");
    EXPECT_EQ(d.game_mode, 0);
    EXPECT_EQ(d.last_update_date, "2020-03-19 07:27:56");
    EXPECT_FALSE(d.isHardLevel);
}

TEST(LevelDataTest, RoundTripKeepsEveryField) {
    LevelData d = levelfixtures::Playable();
    d.star_point_1 = 100;
    d.star_point_2 = 200;
    d.star_point_3 = 300;
    d.bringdown_max_count = 2;
    d.moves_crystal = 4;
    d.block_generator_data = "kept";
    d.difficulty = 3;
    d.isHardLevel = true;
    // 12.5 has an exact float form, so the way through a JSON number can't round it and exact
    // comparison holds.
    d.startTimeStamp = 12.5f;
    const LevelData back = LevelData::FromJson(d.ToJson(), "test");
    // This comparison sees just what ToJson writes, so two members are also compared directly
    // below.
    EXPECT_EQ(back.ToJson(), d.ToJson());
    EXPECT_EQ(back.block_data, d.block_data);
    EXPECT_TRUE(back.isHardLevel);
}

TEST(LevelDataTest, WrongTypesAreRejectedByField) {
    struct Case {
        const char* json;
        const char* field;
    };
    // The type alone doesn't decide: 2.5 is a number but no integer, and 2 is an integer but no 0
    // or 1 flag.
    for (const Case& c : {Case{R"({"gid": "12"})", "gid"}, Case{R"({"block_data": 5})", "block_data"},
                          Case{R"({"move": 2.5})", "move"}, Case{R"({"isHardLevel": 2})", "isHardLevel"},
                          Case{R"({"isHardLevel": "yes"})", "isHardLevel"}}) {
        try {
            LevelData::FromJson(nlohmann::json::parse(c.json), "level record");
            ADD_FAILURE() << c.json;
        } catch (const DataError& e) {
            EXPECT_EQ(e.field(), c.field) << c.json;
            EXPECT_EQ(e.source(), "level record");
        }
    }
    EXPECT_THROW(LevelData::FromJson(nlohmann::json::parse("[]"), "x"), DataError);
    // Older rows write the hard-level flag as 0 or 1.
    EXPECT_TRUE(LevelData::FromJson(nlohmann::json::parse(R"({"isHardLevel": 1})"), "x").isHardLevel);
}
