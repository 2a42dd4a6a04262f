// The block list, the code tables, the code rules and the effect run times as they are
// loaded from files: lookups, defaults, and the errors that name the file and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "board/content/BlockCodeRules.h"
#include "board/content/BlockCodeTable.h"
#include "board/content/BlockSpecDB.h"
#include "board/content/EffectDurationTable.h"
#include "data/defines/DataError.h"

namespace {

// Loads each kind of table from a short JSON text and checks its lookups, its defaults and the
// errors for bad input. Write puts the text into a directory that SetUp makes and TearDown
// deletes, and the test passes the path to a LoadFromFile. For bad input LoadError does both
// steps, catches the DataError and returns it, so that the test can compare the field path it
// names. Write reuses one file name, so a text has to be loaded before the next is written.
// BlockSpecDBTest builds its database in memory and does without the fixture.
class BlockTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process ID and the test name keep the directories apart when several test processes
        // run at the same time.
        dir = std::filesystem::temp_directory_path() /
              ("nestwell-blocktables-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path Write(const std::string& text) {
        const auto path = dir / "table.json";
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before its path is returned.
        std::ofstream(path) << text;
        return path;
    }

    // The DataError of loading `text` with `load`.
    template <class Load>
    DataError LoadError(const std::string& text, Load load) {
        const auto path = Write(text);
        try {
            load(path);
        } catch (const DataError& e) {
            // The error has to name the very file that was loaded, so this is checked here once
            // for all the malformed cases.
            EXPECT_EQ(e.source(), path.string());
            return e;
        }
        // ADD_FAILURE records the missing error without ending the test, so a value must still be
        // returned and the caller's loop can go on to its next case.
        ADD_FAILURE() << "no DataError for " << text;
        return DataError("", "", "");
    }

    std::filesystem::path dir;
};

}  // namespace

TEST_F(BlockTablesTest, SpecRecordsTakeTheirDefaults) {
    const auto db = BlockSpecDB::LoadFromFile(
        Write(R"({"blockSpecList": [{"code": "b1", "prefab": "GeneralBlock", "IsDropEnable": true},
                                    {"code": "ot", "prefab": "BlockWood", "ISMatchingBlock": false,
                                     "AttackEnableHardItemList": [2, 4], "dicBreaakEffect": {"b1": "FX_B"}}]})"));
    const BlockSpec* b1 = db.getBlockSpec("b1");
    ASSERT_NE(b1, nullptr);
    EXPECT_TRUE(b1->IsDropEnable);
    // From here on the record for b1 says nothing: matching, targeting and swapping default to
    // true, the wind press to false.
    EXPECT_TRUE(b1->ISMatchingBlock);
    EXPECT_TRUE(b1->CanBoomerangTarget);
    EXPECT_TRUE(b1->CanSwap);
    EXPECT_FALSE(b1->ISWindPressure1);
    EXPECT_EQ(b1->AttackEnableHardItemList, (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_FALSE(b1->IsAttackEnableByItem(2));
    // The unset list holds four zeros, so a plain search would find item 0; it must still count as
    // not allowed.
    EXPECT_FALSE(b1->IsAttackEnableByItem(0));

    const BlockSpec* wood = db.getBlockSpec("ot");
    ASSERT_NE(wood, nullptr);
    EXPECT_FALSE(wood->ISMatchingBlock);
    EXPECT_TRUE(wood->IsAttackEnableByItem(4));
    EXPECT_FALSE(wood->IsAttackEnableByItem(3));
    EXPECT_EQ(wood->dicBreaakEffect.at("b1"), "FX_B");
    // An unknown code gives null and not a record filled with defaults, so callers have to check
    // the result.
    EXPECT_EQ(db.getBlockSpec("zz9"), nullptr);
}

TEST(BlockSpecDBTest, UnknownCodeOnTheFirstLookupAndCopiesStandAlone) {
    BlockSpecDB db;
    db.blockSpecList.push_back(BlockSpec{.code = "b2", .prefab = "GeneralBlock"});
    db.blockSpecList.push_back(BlockSpec{.code = "", .prefab = "Nothing"});
    EXPECT_EQ(db.getBlockSpec("b9"), nullptr);  // the table is built by this first lookup
    EXPECT_EQ(db.getBlockSpec(""), nullptr);    // an empty entry is not listed
    ASSERT_NE(db.getBlockSpec("b2"), nullptr);

    // A copy answers from its own list, and outlives the original.
    auto copy = std::make_unique<BlockSpecDB>(db);
    { BlockSpecDB gone = std::move(db); }
    const BlockSpec* spec = copy->getBlockSpec("b2");
    ASSERT_NE(spec, nullptr);
    // Comparing addresses proves that the copy's lookup leads into its own list. A lookup still
    // tied to the original would return a record that was destroyed together with `gone`.
    EXPECT_EQ(spec, &copy->blockSpecList[0]);
}

TEST_F(BlockTablesTest, MalformedSpecListsNameTheField) {
    // The loaded table is dropped, since these cases are about the exception alone; the lambda
    // gives LoadError something to call with a path.
    auto load = [](const std::filesystem::path& p) { BlockSpecDB::LoadFromFile(p); };
    struct Case {
        const char* text;
        const char* field;
    };
    // The field is a path with list positions counted from 0. Unknown keys are errors too, so the
    // misspelt "IsDropEnabel" is reported instead of quietly leaving the default. A 1 is not
    // accepted as a boolean, the item 6 is blamed by its position [1] in the list, and a repeated
    // code is blamed on the later record.
    const Case cases[] = {
        {R"({"specs": []})", "specs"},
        {R"({"blockSpecList": {}})", "blockSpecList"},
        {R"({"blockSpecList": [{"prefab": "X"}]})", "blockSpecList[0].code"},
        {R"({"blockSpecList": [{"code": "b1"}]})", "blockSpecList[0].prefab"},
        {R"({"blockSpecList": [{"code": "b1", "prefab": "X", "IsDropEnable": 1}]})",
         "blockSpecList[0].IsDropEnable"},
        {R"({"blockSpecList": [{"code": "b1", "prefab": "X", "IsDropEnabel": true}]})",
         "blockSpecList[0].IsDropEnabel"},
        {R"({"blockSpecList": [{"code": "b1", "prefab": "X", "AttackEnableHardItemList": [2, 6]}]})",
         "blockSpecList[0].AttackEnableHardItemList[1]"},
        {R"({"blockSpecList": [{"code": "b1", "prefab": "X", "dicBreaakEffect": {"b1": ""}}]})",
         "blockSpecList[0].dicBreaakEffect.b1"},
        {R"({"blockSpecList": [{"code": "b1", "prefab": "X"}, {"code": "b1", "prefab": "Y"}]})",
         "blockSpecList[1].code"},
    };
    for (const Case& c : cases) EXPECT_EQ(LoadError(c.text, load).field(), c.field) << c.text;
}

TEST_F(BlockTablesTest, CodeTableGivesEmptyForMissingRows) {
    const auto table = BlockCodeTable::LoadFromFile(Write(R"({"codeTable": {"opu3": "opu"}})"));
    EXPECT_EQ(table.GetDefaultCode("opu3"), "opu");
    EXPECT_EQ(table.GetDefaultCode("opu4"), "");
    auto load = [](const std::filesystem::path& p) { BlockCodeTable::LoadFromFile(p); };
    EXPECT_EQ(LoadError(R"({"codeTable": {"opu3": 4}})", load).field(), "codeTable.opu3");
    // GetDefaultCode answers a missing row with an empty string, so a row with an empty target
    // could not be told from no row at all; loading refuses it.
    EXPECT_EQ(LoadError(R"({"codeTable": {"opu3": ""}})", load).field(), "codeTable.opu3");
}

TEST_F(BlockTablesTest, CodeRulesCheckTheirRanges) {
    const auto rules = BlockCodeRules::LoadFromFile(Write(
        R"({"hitPoints": {"ocu": {"min": 1, "max": 2}}, "blockCoverCodes": ["oro"], "tileCoverCodes": ["th"]})"));
    ASSERT_NE(rules.FindHitPoints("ocu"), nullptr);
    EXPECT_EQ(rules.FindHitPoints("ocu")->max, 2);
    EXPECT_EQ(rules.FindHitPoints("b1"), nullptr);
    EXPECT_TRUE(rules.IsBlockCover("oro"));
    EXPECT_FALSE(rules.IsBlockCover("ot"));
    EXPECT_TRUE(rules.IsTileCover("th"));

    auto load = [](const std::filesystem::path& p) { BlockCodeRules::LoadFromFile(p); };
    EXPECT_EQ(
        LoadError(
            R"({"hitPoints": {"ocu": {"min": 0, "max": 2}}, "blockCoverCodes": [], "tileCoverCodes": []})",
            load)
            .field(),
        "hitPoints.ocu.min");
    // A min of 2 is fine by itself, so the range 2 to 1 is blamed on max, whereas the min of 0
    // above is blamed on min.
    EXPECT_EQ(
        LoadError(
            R"({"hitPoints": {"ocu": {"min": 2, "max": 1}}, "blockCoverCodes": [], "tileCoverCodes": []})",
            load)
            .field(),
        "hitPoints.ocu.max");
    // A missing list is an error and is not taken as an empty one.
    EXPECT_EQ(LoadError(R"({"hitPoints": {}, "tileCoverCodes": []})", load).field(), "blockCoverCodes");
}

TEST_F(BlockTablesTest, EffectTriggerFamiliesExpand) {
    const auto table = EffectDurationTable::LoadFromFile(Write(R"({
        "placeholders": {"dir": ["0", "1"], "color": ["b1", "b2"]},
        "effects": {"FX_Block_R": {"duration": 0.6, "triggers": {"Block_R{dir}_{color}b": 0.5, "Block_Rx": 0.25}},
                    "FX_WoodB": {"duration": 0.9}}})"));
    // The placeholders are filled in while loading: dir "1" and color "b2" turn
    // "Block_R{dir}_{color}b" into "Block_R1_b2b", and all names made this way share the time 0.5.
    EXPECT_EQ(table.GetTriggerTime("FX_Block_R", "Block_R1_b2b"), 0.5f);
    EXPECT_EQ(table.GetTriggerTime("FX_Block_R", "Block_R0_b1b"), 0.5f);
    EXPECT_EQ(table.GetTriggerTime("FX_Block_R", "Block_Rx"), 0.25f);
    // Two directions times two colours make 4 names, and the plain "Block_Rx" is the fifth.
    EXPECT_EQ(table.Find("FX_Block_R")->triggers.size(), 5u);
    // "2" is not among the listed directions, so that name was never made. An unknown trigger and
    // an unknown effect both give an empty optional, not a time of 0.
    EXPECT_FALSE(table.GetTriggerTime("FX_Block_R", "Block_R2_b1b").has_value());
    EXPECT_FALSE(table.GetTriggerTime("FX_Nothing", "Block_Rx").has_value());
    ASSERT_NE(table.Find("FX_WoodB"), nullptr);
    // 0.5 and 0.25 are exact in binary and can be compared with ==; 0.9 is not, so this check
    // allows for rounding.
    EXPECT_FLOAT_EQ(table.Find("FX_WoodB")->duration, 0.9f);
}

TEST_F(BlockTablesTest, MalformedEffectTablesNameTheField) {
    auto load = [](const std::filesystem::path& p) { EffectDurationTable::LoadFromFile(p); };
    struct Case {
        const char* text;
        const char* field;
    };
    // A missing duration and a duration of 0 are blamed on the same field. A trigger name fails
    // when its placeholder is not defined, when the brace is not closed, or when a repeated value
    // ("1", "1") would make the same name twice. In these cases the path shows the name as
    // written, before it is expanded. An empty placeholder list is refused even though no effect
    // uses it.
    const Case cases[] = {
        {R"({"effects": {"FX_A": {"triggers": {}}}})", "effects.FX_A.duration"},
        {R"({"effects": {"FX_A": {"duration": 0}}})", "effects.FX_A.duration"},
        {R"({"effects": {"FX_A": {"duration": 1, "triggers": {"T{colour}": 1}}}})",
         "effects.FX_A.triggers.T{colour}"},
        {R"({"effects": {"FX_A": {"duration": 1, "triggers": {"T{c": 1}}}})", "effects.FX_A.triggers.T{c"},
        {R"({"placeholders": {"c": ["1", "1"]}, "effects": {"FX_A": {"duration": 1, "triggers": {"T{c}": 1}}}})",
         "effects.FX_A.triggers.T{c}"},
        {R"({"effects": {"FX_A": {"duration": 1, "triggers": {"T": -1}}}})", "effects.FX_A.triggers.T"},
        {R"({"effects": {"FX_A": {"duration": 1, "trigger": {}}}})", "effects.FX_A.trigger"},
        {R"({"placeholders": {"c": []}, "effects": {}})", "placeholders.c"},
    };
    for (const Case& c : cases) EXPECT_EQ(LoadError(c.text, load).field(), c.field) << c.text;
}
