// Every level record shipped in content/levels is one the game can play: it loads, passes the
// whole-record check against the shipped block content, and is named after its level id.
#include <gtest/gtest.h>
#include "NestwellPaths.h"

#include <filesystem>
#include <set>
#include <string>

#include "board/content/BlockContent.h"
#include "board/model/LevelLayers.h"
#include "data/defines/DataError.h"
#include "data/defines/GameDefine.h"
#include "data/records/LevelData.h"
#include "level/flow/LevelDataParser.h"

namespace {

// Walks the shipped levels folder and puts each JSON record through the same steps: load,
// validate, compare the file name with the id, parse the goals and the layers. What the records
// contain is gathered in sets and flags on the way and judged after the loop, so the folder as a
// whole must cover the game modes and the main kinds of board content.
std::filesystem::path LevelsDirectory() {
    return std::filesystem::path(NESTWELL_CONTENT_DIR) / "levels";
}

}  // namespace

TEST(ContentLevelsTest, EveryShippedLevelPassesTheParser) {
    const BlockContent content = BlockContent::LoadShipped();
    std::set<int32_t> modes;
    std::set<int32_t> ids;
    int count = 0;
    bool someShape = false, someLocked = false, someCover = false, someObstacle = false;
    for (const auto& entry : std::filesystem::directory_iterator(LevelsDirectory())) {
        if (entry.path().extension() != ".json")
            continue;
        ++count;
        SCOPED_TRACE(entry.path().filename().string());
        LevelData record;
        // A DataError is noted against its file and the walk goes on, so one run reports every
        // record that fails this way. The parsing below only sees records that passed.
        try {
            record = LevelData::LoadFromFile(entry.path());
            LevelDataParser::Validate(record, content);
        } catch (const DataError& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        // The id is padded to four digits, so id 7 belongs in level_0007.json.
        char expected[32];
        std::snprintf(expected, sizeof expected, "level_%04d.json", record.gid);
        EXPECT_EQ(entry.path().filename().string(), expected);
        EXPECT_TRUE(ids.insert(record.gid).second) << "level id used twice";
        EXPECT_FALSE(record.general_generator.empty());
        EXPECT_FALSE(LevelDataParser::ParseGoals(record, content.goalCodeTable).empty());
        modes.insert(record.game_mode);

        const LevelLayers layers = LevelLayers::Parse(record, content);
        someCover |= !layers.blockCovers.empty();
        for (const std::string& code : layers.blocks) {
            someShape |= code == "0";
            someLocked |= code == "bla";
            someObstacle |= !code.empty() && code[0] == 'o';
        }
    }
    // With no files the loop would check nothing and pass, so a minimum count is asked for.
    EXPECT_GE(count, 10);
    // An exact match: a missing mode fails, and so does one outside these four.
    EXPECT_EQ(modes, (std::set<int32_t>{GameDefine::COLLECT_MODE, GameDefine::BRING_DOWN_MODE,
                                        GameDefine::TILE_MODE, GameDefine::SPLASH_MODE}));
    EXPECT_TRUE(someShape && someLocked && someCover && someObstacle);
}
