// The level parser's tables: default drops, drop weights, goals and the bring-down limit, and
// the whole-record check that rejects a level before anything is filled.
#include <gtest/gtest.h>

#include <string>

#include "board/content/BlockContent.h"
#include "data/defines/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "level/flow/IngameDataStorage.h"
#include "level/flow/LevelDataParser.h"
#include "tests/support/LevelFixtures.h"

namespace {

// Checks how the text fields of a level record become drop tables and goals, and how faulty
// records are refused. The first tests call the static parse functions on records that have just
// one or two fields filled. The scene tests run Parse and Validate with the shipped block content,
// where a record is checked as a whole before any table changes. Rejections arrive as DataError,
// which ReasonOf turns into text for comparison.
LevelData WithDrops(const std::string& dropBlocks, const std::string& dropRate) {
    LevelData d;
    d.drop_block_data = dropBlocks;
    d.drop_rate = dropRate;
    return d;
}

LevelData WithGoals(const std::string& goals) {
    LevelData d;
    d.goal_data = goals;
    return d;
}

// Builds a table that leads from the code written in a level to the code it is counted under.
BlockCodeTable GoalTableOf(std::initializer_list<std::pair<const char*, const char*>> rows) {
    BlockCodeTable table;
    for (auto [from, to] : rows) table.codeTable.emplace(from, to);
    return table;
}

// Returns the field and the reason of a rejection as one text, or "accepted" when nothing is
// thrown. Only DataError is caught, so an exception of another type still fails the test.
std::string ReasonOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const DataError& e) {
        return e.field() + ": " + e.reason();
    }
    return "accepted";
}

}  // namespace

TEST(LevelDataParserTest, DefaultDropsPerColumnWithoutRandomCodes) {
    // An underscore separates columns and a slash separates codes, so this is column 0 with three
    // codes and column 1 with one. The random code br is left out of the list.
    const auto columns = LevelDataParser::ParseDefaultDropBlocks(WithDrops("b1/br/b2_b3", ""));
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns.at(0), (std::vector<std::string>{"b1", "b2"}));
    EXPECT_EQ(columns.at(1), (std::vector<std::string>{"b3"}));
    // Empty column texts add nothing; a column of only "br" has no list.
    const auto sparse = LevelDataParser::ParseDefaultDropBlocks(WithDrops("__br_b4", ""));
    // The text splits into two empty columns, one with br and one with b4. Skipped columns keep
    // their number, so b4 is found under 3 and not under 0.
    ASSERT_EQ(sparse.size(), 1u);
    EXPECT_EQ(sparse.at(3), (std::vector<std::string>{"b4"}));
    EXPECT_TRUE(LevelDataParser::ParseDefaultDropBlocks(WithDrops("", "")).empty());
}

TEST(LevelDataParserTest, DropRatesWeightsAndTotals) {
    LevelDropTables t;
    // In this field the bar separates columns and the underscore stands between code and weight.
    // The trailing bar names a second, empty column.
    LevelDataParser::ParseDropRate(WithDrops("", "b1_30/b2_30/b3_40|"), t);
    ASSERT_EQ(t.dicDropRate.size(), 2u);
    EXPECT_EQ(t.dicDropRate.at(0), (std::vector<BlockCodeAndCount>{{"b1", 30}, {"b2", 30}, {"b3", 40}}));
    EXPECT_TRUE(t.dicDropRate.at(1).empty());  // a column that is named gets a list, possibly empty
    EXPECT_EQ(t.dropBlockTotalPercent, 100);
    EXPECT_EQ(t.dropGeneralBlockTotalPercent, 100);

    LevelDropTables u;
    LevelDataParser::ParseDropRate(WithDrops("", "ot_1_25/b1_/b1/b2_10|b2_10/br_5/R0_b3_2|b2_10"), u);
    // Three parts: the first two joined form the code; "b1_" and "b1" are skipped.
    EXPECT_EQ(u.dicDropRate.at(0), (std::vector<BlockCodeAndCount>{{"ot_1", 25}, {"b2", 10}}));
    EXPECT_EQ(u.dicDropRate.at(1), (std::vector<BlockCodeAndCount>{{"b2", 10}, {"br", 5}, {"R0_b3", 2}}));
    // Coloured pairs once per column that names them; codes and pairs over all columns once.
    EXPECT_EQ(u.allGeneralBlockCodeAndCount,
              (std::vector<BlockCodeAndCount>{{"b2", 10}, {"b2", 10}, {"b2", 10}}));
    EXPECT_EQ(u.allDropBlocks, (std::vector<std::string>{"ot_1", "b2", "br", "R0_b3"}));
    EXPECT_EQ(u.allDropBlockCodeAndCount,
              (std::vector<BlockCodeAndCount>{{"ot_1", 25}, {"b2", 10}, {"br", 5}, {"R0_b3", 2}}));
    // The total counts a code in every column that names it: 35 + 17 + 10 = 62. The list of
    // distinct pairs above adds up to only 42.
    EXPECT_EQ(u.dropBlockTotalPercent, 25 + 10 + 10 + 5 + 2 + 10);
    // Three times the 10 of b2. The coloured rocket R0_b3 does not count as a general block.
    EXPECT_EQ(u.dropGeneralBlockTotalPercent, 30);
}

TEST(LevelDataParserTest, GoalsUpToTheFirstEmptyEntry) {
    const BlockCodeTable table = GoalTableOf({{"ot2", "ot"}, {"tsf1x", "tsf1"}});
    const GoalTable goals = LevelDataParser::ParseGoals(WithGoals("b1_20//b2_10"), table);
    // Reading ends at the empty entry between the slashes, so b2 is never reached.
    ASSERT_EQ(goals.size(), 1u);
    EXPECT_EQ(*goals.Find("b1"), 20);

    const GoalTable sofas =
        LevelDataParser::ParseGoals(WithGoals("tsf1_3/tsf2x_1_2/ot2_5/b3/b1_4/b1_6"), table);
    // Copied into a vector so that the order is compared too. The second b1 entry replaces the
    // first, giving 6 and not 4 + 6 = 10, and b1 stays where it was first met.
    std::vector<GoalTable::Entry> entries(sofas.begin(), sofas.end());
    // tsf1 counts under tsf1g; a three-part code is the first two parts joined; the table maps
    // ot2 to ot; an entry of one part is skipped; a code met again keeps its place.
    EXPECT_EQ(entries, (std::vector<GoalTable::Entry>{{"tsf1g", 3}, {"tsf2g", 2}, {"ot", 5}, {"b1", 6}}));
    EXPECT_TRUE(LevelDataParser::ParseGoals(WithGoals(""), table).empty());
}

TEST(LevelDataParserTest, NumbersThatAreNotDecimalAreRejected) {
    EXPECT_EQ(ReasonOf([] {
                  LevelDropTables t;
                  LevelDataParser::ParseDropRate(WithDrops("", "b1_30/b2_x3"), t);
              }),
              "drop_rate: column 0, entry \"b2_x3\": the weight \"x3\" is not a decimal number");
    // A minus sign is not a digit, so a negative goal is refused as a malformed number.
    EXPECT_NE(
        ReasonOf([] { LevelDataParser::ParseGoals(WithGoals("b1_-4"), BlockCodeTable{}); }).find("goal_data"),
        std::string::npos);
    // Nine bars put the entry into the tenth column, number 9, while the board's columns end at 8.
    EXPECT_NE(ReasonOf([] {
                  LevelDropTables t;
                  LevelDataParser::ParseDropRate(WithDrops("", "|||||||||b1_5"), t);
              }).find("column 9"),
              std::string::npos);
    // The same limit holds for the default drops, where underscores separate the columns.
    EXPECT_NE(ReasonOf([] {
                  LevelDataParser::ParseDefaultDropBlocks(WithDrops("_________b1", ""));
              }).find("column 9"),
              std::string::npos);
}

namespace {

class LevelDataParserSceneTest : public ::testing::Test {
protected:
    // The content is loaded once for all tests of this fixture and only read by them.
    static void SetUpTestSuite() { content = new BlockContent(BlockContent::LoadShipped()); }
    static void TearDownTestSuite() {
        delete content;
        content = nullptr;
    }
    void SetUp() override {
        auto* root = engine::GameObject::Create("Ingame");
        parser = root->AddComponent<LevelDataParser>();
        parser->goalCodeTable = content->goalCodeTable;
        // The parser keeps a plain pointer. The content is deleted after the last test, so it
        // outlives every parser made here.
        parser->blockContent = content;
        storage = root->AddComponent<IngameDataStorage>();
    }
    static BlockContent* content;
    // As a member it exists before SetUp creates the first object.
    engine::World world;
    LevelDataParser* parser = nullptr;
    IngameDataStorage* storage = nullptr;
};
BlockContent* LevelDataParserSceneTest::content = nullptr;

}  // namespace

TEST_F(LevelDataParserSceneTest, ParseFillsTheBoardTablesAndTheGoals) {
    LevelData d = levelfixtures::Playable();
    d.goal_data = "b1_20/ot2_3";
    d.bringdown_max_count = 4;
    LevelDropTables drops;
    parser->Parse(d, drops, *storage);
    EXPECT_EQ(drops.dicDefaultDropBlocks.at(0), (std::vector<std::string>{"b1", "b2"}));
    EXPECT_EQ(drops.dicDropRate.at(1).size(), 2u);
    // The total is summed over all columns, so it can exceed 100.
    EXPECT_EQ(drops.dropGeneralBlockTotalPercent, 200);
    EXPECT_EQ(*storage->goalBlocks.Find("ot"), 3);  // through the goal-code table
    EXPECT_EQ(storage->bringDownMaxCount, 4);
    EXPECT_EQ(parser->levelData().gid, 7);
}

TEST_F(LevelDataParserSceneTest, ARejectedRecordChangesNothing) {
    LevelDropTables drops;
    parser->Parse(levelfixtures::Playable(), drops, *storage);
    // Copies, since the second Parse is handed the same table and storage.
    const LevelDropTables before = drops;
    const GoalTable goalsBefore = storage->goalBlocks;

    LevelData bad = levelfixtures::Playable();
    // This goal is valid and differs from the stored one, so writing goals before the drops were
    // checked would show up below.
    bad.goal_data = "b2_5";
    bad.drop_rate = "b1_10/zz_4";
    EXPECT_THROW(parser->Parse(bad, drops, *storage), DataError);
    EXPECT_EQ(drops.dicDropRate, before.dicDropRate);
    EXPECT_EQ(drops.dropBlockTotalPercent, before.dropBlockTotalPercent);
    EXPECT_EQ(storage->goalBlocks, goalsBefore);
}

TEST_F(LevelDataParserSceneTest, ValidateChecksHeaderDropsAndGoals) {
    using Edit = std::function<void(LevelData&)>;
    // The words are searched for within the reason, so a case can name as much of the message as
    // matters to it.
    struct Case {
        const char* what;
        Edit edit;
        const char* words;
    };
    const Case cases[] = {
        {"game mode 4", [](LevelData& d) { d.game_mode = 4; }, "game_mode: 4 is not a game mode"},
        {"no moves", [](LevelData& d) { d.move = 0; }, "move: "},
        {"negative bring-down count", [](LevelData& d) { d.bringdown_max_count = -1; },
         "bringdown_max_count"},
        {"unknown default drop", [](LevelData& d) { d.drop_block_data = "b1/zz9"; },
         "drop_block_data: column 0, \"zz9\""},
        {"rocket drop without colour", [](LevelData& d) { d.drop_block_data = "_R"; },
         "drop_block_data: column 1"},
        {"unknown weighted drop", [](LevelData& d) { d.drop_rate = "b1_10/qq_5"; },
         "drop_rate: column 0, \"qq\""},
        {"brick drop without hit points", [](LevelData& d) { d.drop_rate = "|obr_5"; },
         "drop_rate: column 1"},
        {"goal nothing counts", [](LevelData& d) { d.goal_data = "b1_5/zz_3"; },
         "goal_data: no piece or tile"},
        {"boomerang goal without a colour", [](LevelData& d) { d.goal_data = "B_b9_2"; },
         "goal_data: no piece or tile"},
        {"a layer fault", [](LevelData& d) { d.tile = "0_9_tsp"; }, "tile[0]: \"0_9_tsp\": row 9"},
    };
    for (const Case& c : cases) {
        // Every case edits a fresh playable record, so the reason can come only from that one
        // change.
        LevelData d = levelfixtures::Playable();
        c.edit(d);
        const std::string reason = ReasonOf([&] { LevelDataParser::Validate(d, *content); });
        EXPECT_NE(reason.find(c.words), std::string::npos) << c.what << ": " << reason;
    }
    // The unedited record passes, which ties the rejections above to their edits.
    EXPECT_EQ(ReasonOf([] { LevelDataParser::Validate(levelfixtures::Playable(), *content); }), "accepted");
    // Goals that pieces and tiles count towards, "br" among the weights, empty fixed codes.
    LevelData d = levelfixtures::Playable();
    d.goal_data = "tsp_40/brf_2/tsf1_1/ocu2_4/och_2/oro_3/obu_2/B_b3_2";
    d.drop_rate = "br_5/b1_10/ot2_1/R1_b3_1";
    // The empty entry between the slashes is allowed here, unlike an unknown code.
    d.drop_block_data = "b1//b2";
    EXPECT_EQ(ReasonOf([&] { LevelDataParser::Validate(d, *content); }), "accepted");
}
