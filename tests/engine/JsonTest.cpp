// JSON helpers for plain records.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/Json.h"

namespace jsontest {

// Writes plain structs to JSON text and reads them back. A macro after each struct lists the
// fields that are stored, and that list also fixes their order in the text. Parsing gives either a
// value or an error text, so the tests check the result before they use it.
enum class GAME_MODE : int32_t { COLLECT = 0, BRING_DOWN = 1, TILE = 2, SPLASH = 3 };

struct Goal {
    std::string code;
    int32_t count = 0;
};
NESTWELL_JSON(Goal, code, count)

struct Level {
    int32_t gid = 0;
    std::string tile = "default";
    GAME_MODE game_mode = GAME_MODE::COLLECT;
    float drop_rate = 1.5f;
    bool isHardLevel = false;
    std::vector<Goal> goals;
    int32_t runtimeOnly = 7;  // not stored
};
// runtimeOnly is left out of this list, so it must not turn up in the text that the first test
// compares whole.
NESTWELL_JSON(Level, gid, tile, game_mode, drop_rate, isHardLevel, goals)

struct Envelope {
    int32_t messageIdx = 0;
    std::string uri;
};
NESTWELL_JSON(Envelope, messageIdx, uri)

struct LevelEnd : Envelope {
    int32_t level = 0;
    bool result = false;
};
// Naming the base brings in its list, so messageIdx and uri come ahead of level and result.
NESTWELL_JSON_DERIVED(LevelEnd, Envelope, level, result)

}  // namespace jsontest

using namespace engine;
using namespace jsontest;

TEST(JsonTest, WritesFieldsAsNamedEnumsAsIntegersInListedOrder) {
    Level level;
    level.gid = 12;
    level.game_mode = GAME_MODE::TILE;
    level.goals = {{"b1", 20}, {"ot", 5}};
    // 1.5 is exact in binary, so the float prints without stray digits.
    EXPECT_EQ(Json::Write(level),
              R"({"gid":12,"tile":"default","game_mode":2,"drop_rate":1.5,"isHardLevel":false,)"
              R"("goals":[{"code":"b1","count":20},{"code":"ot","count":5}]})");

    LevelEnd end;
    end.messageIdx = 15235;
    end.uri = "/game/end";
    end.level = 3;
    end.result = true;
    EXPECT_EQ(Json::Write(end), R"({"messageIdx":15235,"uri":"/game/end","level":3,"result":true})");
}

TEST(JsonTest, ReadsWithDefaultsForMissingOrNullAndIgnoresUnknownFields) {
    // tile is null and drop_rate is absent, so both keep their member initialisers. The one goal
    // has no count and gets 0.
    auto level = Json::Parse<Level>(
        R"({"gid":7,"game_mode":3,"tile":null,"extra":{"a":[1,2]},"goals":[{"code":"b2"}]})");
    ASSERT_TRUE(level) << level.error();
    EXPECT_EQ(level.value().gid, 7);
    EXPECT_EQ(level.value().game_mode, GAME_MODE::SPLASH);
    EXPECT_EQ(level.value().tile, "default");
    EXPECT_FLOAT_EQ(level.value().drop_rate, 1.5f);
    ASSERT_EQ(level.value().goals.size(), 1u);
    EXPECT_EQ(level.value().goals[0].count, 0);

    auto end = Json::Parse<LevelEnd>(R"({"messageIdx":3,"level":9})");
    ASSERT_TRUE(end);
    EXPECT_EQ(end.value().messageIdx, 3);
    EXPECT_EQ(end.value().level, 9);
}

TEST(JsonTest, BadTextOrWrongTypesAreErrorsNotExceptions) {
    // After the broken texts come valid JSON values of the wrong shape: a string for a number, an
    // array for a record, an object for a list.
    for (std::string_view bad :
         {"", "{", "not json", R"({"gid":"twelve"})", "[1,2]", R"({"goals":{"code":1}})"})
        EXPECT_FALSE(Json::Parse<Level>(bad)) << bad;
    auto broken = Json::ParseValue("{\"a\": }");
    ASSERT_FALSE(broken);
    EXPECT_FALSE(broken.error().empty());
}

TEST(JsonTest, InvalidUtf8InTextsIsReplacedWhenWriting) {
    // The byte 0xff occurs in no valid UTF-8 text, so writing it unchanged would give output that
    // a strict parser refuses.
    Goal goal{std::string("b\xff"), 1};
    std::string text;
    ASSERT_NO_THROW(text = Json::Write(goal));
    EXPECT_TRUE(Json::ParseValue(text));
}
