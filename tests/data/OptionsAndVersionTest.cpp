// Server options applied to the game's values, and the client version compared with the server's.
#include <gtest/gtest.h>

#include "data/defines/DefineValues.h"
#include "data/records/GameInfoContainer.h"
#include "data/records/GameOptionInfo.h"
#include "engine/core/World.h"

namespace {

class GameOptionInfoTest : public ::testing::Test {
protected:
    // The option values belong to the world: each case starts on a fresh one.
    void SetUp() override { world.MakeCurrent(); }
    engine::World world;
};

TEST_F(GameOptionInfoTest, RowsApplyInOrderAndUnknownNumbersAreIgnored) {
    // Each row is an option number and its value as text. Number 1 comes twice and the later row
    // wins, so the level cap ends at 400 rather than 300. Numbers 2, 3 and 40 change nothing, and
    // the rows after them still apply.
    GameOptionInfo::InitGameOption(
        {{1, "300"}, {1, "400"}, {2, "9"}, {3, "9"}, {40, "9"}, {12, "4"}, {35, "-2"}});
    EXPECT_EQ(GameOptionInfo::MaxLevel(), 400);
    EXPECT_EQ(GameOptionInfo::Episode_thumb_ver(), 4);
    EXPECT_EQ(GameOptionInfo::ad_inter_cond_set_slot(), -2);
    EXPECT_EQ(GameOptionInfo::FinalEpisodeCode(), 0);
}

TEST_F(GameOptionInfoTest, SwitchesAreOnForAnyNumberButZero) {
    // All four values go to the same option in one world, so "0" has to switch off what "1" had
    // switched on, and "-1" has to switch it on again.
    for (auto [value, on] :
         {std::pair{"2", true}, std::pair{"1", true}, std::pair{"0", false}, std::pair{"-1", true}}) {
        GameOptionInfo::DispatchOption({6, value});
        EXPECT_EQ(GameOptionInfo::Ad_interstitial_on(), on) << value;
    }
}

TEST_F(GameOptionInfoTest, AValueThatIsNoIntegerLeavesTheOptionAndTheRestGoesOn) {
    // The whole text must be an integer that fits 32 bits. "5.5" is not read as 5, and
    // "99999999999" is refused as too large, so 50 survives all four bad rows. The row for option
    // 11 shows that a bad value does not end the loop.
    GameOptionInfo::InitGameOption(
        {{1, "50"}, {1, "fifty"}, {1, ""}, {1, "5.5"}, {1, "99999999999"}, {11, "7"}});
    EXPECT_EQ(GameOptionInfo::MaxLevel(), 50);
    EXPECT_EQ(GameOptionInfo::Language_ver(), 7);
}

TEST_F(GameOptionInfoTest, DefaultsWithoutAnyRow) {
    EXPECT_EQ(GameOptionInfo::league_start_level, 26);
    EXPECT_EQ(GameOptionInfo::seasonpass_start_level, 30);
    EXPECT_EQ(GameOptionInfo::MaxLevel(), 0);
    EXPECT_FALSE(GameOptionInfo::Piggy_on());
}

TEST(GameInfoContainerTest, ClearCoinsFollowTheTableAndThePartyTimeStep) {
    GameInfoContainer info;
    info.gameResultCalcTable.remainMoveValueList = {0, 5, 5, 5, 5, 4};
    info.gameResultCalcTable.remainSpecialBlocks = {10, 10, 8, 20};
    info.gameResultCalcTable.basicClearCoin = {75, 100};
    struct Case {
        int32_t moves;
        std::array<int32_t, 4> specials;
        int32_t difficulty;
        int32_t step;
        int32_t coins;
    };
    // The difficulty picks the basic coins, 75 or 100. In the last case 3 remaining moves at 5
    // coins each add 15 to 100, giving 115. Step 0 adds no bonus, and step 3 doubles a plain 100
    // to 200.
    for (const Case& c : {Case{7, {1, 1, 0, 0}, 1, 2, 222}, Case{7, {1, 1, 0, 0}, 0, 1, 145},
                          Case{0, {}, 1, 3, 200}, Case{0, {}, 0, 0, 75}, Case{3, {}, 1, 0, 115}}) {
        EXPECT_EQ(info.GetGameClearCoin(c.moves, c.specials, c.difficulty, c.step), c.coins)
            << c.moves << " moves, difficulty " << c.difficulty << ", step " << c.step;
    }
}

TEST(GameInfoContainerTest, TableVersionAndLookups) {
    GameInfoContainer info;
    info.gameResultCalcTable.SetVersion(3);
    info.tutorialIngameList = {{.tid = 1, .gid = 5}, {.tid = 2, .gid = 6}, {.tid = 3, .gid = 5}};
    EXPECT_EQ(info.GetTableVersion(Enum_TableType::GameResulCalcTable), 3);
    // A table number outside the known ones answers -1, which cannot be mistaken for a real
    // version such as 3.
    EXPECT_EQ(info.GetTableVersion(static_cast<Enum_TableType>(7)), -1);
    // Several tutorials may share a level, so a lookup by gid returns a list (tid 1 and 3 here),
    // empty when none match. A lookup by tid returns a pointer, null when absent.
    EXPECT_EQ(info.GetTargetTutorials(5).size(), 2u);
    EXPECT_TRUE(info.GetTargetTutorials(9).empty());
    ASSERT_NE(info.GetIngameTutorialDataByTid(3), nullptr);
    EXPECT_EQ(info.GetIngameTutorialDataByTid(3)->gid, 5);
    EXPECT_EQ(info.GetItemInfoDesc(2), nullptr);
}

TEST(ClientVersionTest, DottedVersionsCompareByTheirNumbers) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    // Parts compare as numbers, so 1.2.10 is above 1.2.9 although plain text order says otherwise.
    // Missing parts count as zero, and leading zeros and a leading "v" are ignored. The 30-digit
    // parts differ only in their last digit and exceed any 64-bit integer, so they cannot be
    // compared by converting them to one.
    for (const Case& c : {Case{"2.10.0", "3.0.0", -1}, Case{"1.2.10", "1.2.9", 1}, Case{"1.2", "1.2.0", 0},
                          Case{"1.02.3", "1.2.3", 0}, Case{"10.0.0", "9.99.99", 1},
                          Case{"1.123456789012345678901234567890", "1.123456789012345678901234567891", -1},
                          Case{"", "0.0.1", -1}, Case{"v1.2.3", "1.2.3", 0}}) {
        EXPECT_EQ(DefineValues::CompareVersionTexts(c.a, c.b), c.order) << c.a << " vs " << c.b;
        // Swapping the two sides must flip the sign, which catches a rule applied to only one
        // argument.
        EXPECT_EQ(DefineValues::CompareVersionTexts(c.b, c.a), -c.order) << c.b << " vs " << c.a;
    }
}

TEST(ClientVersionTest, TheServersAnswerIsComparedAsTheWireCarriesIt) {
    engine::World world;  // the version belongs to the world
    world.MakeCurrent();
    DefineValues::SetApplicationVersion("2.10.0");
    // Dropping the dots from 2.10.0 gives 2100. Server answers without dots are compared with this
    // number: 2101 is newer, 2100 is equal and 99 is older.
    EXPECT_EQ(DefineValues::Version(), 2100);
    // Dotted answers have to be compared part by part. Without its dots, 3.0.0 would be 300, below
    // 2100, and the outdated client would go unnoticed.
    EXPECT_TRUE(DefineValues::IsClientOlderThan("3.0.0"));
    EXPECT_FALSE(DefineValues::IsClientOlderThan("2.9.9"));
    EXPECT_FALSE(DefineValues::IsClientOlderThan("2100"));
    EXPECT_TRUE(DefineValues::IsClientOlderThan("2101"));
    EXPECT_FALSE(DefineValues::IsClientOlderThan("99"));
}

TEST(DefineValuesTest, EpisodePathsFollowTheEpisodeKind) {
    EXPECT_EQ(DefineValues::GetEpisodeSaveURI(EPISODE_TYPE::SPECIAL), "/episode_special/save");
    EXPECT_EQ(DefineValues::GetEpisodeMoveURI(EPISODE_TYPE::CAREER), "/episode/move");
    EXPECT_EQ(DefineValues::GetEpisodeClearURI(EPISODE_TYPE::SPECIAL), "/episode_special/clear");
    EXPECT_EQ(DefineValues::GetEpisodePrologueURI(EPISODE_TYPE::SPECIAL), "/logs/set_prologue");
    engine::World world;  // the content server's address belongs to the world
    world.MakeCurrent();
    DefineValues::SetS3URL("https://cdn.example.test/Plumvane_A");
    // The setter, or the getter, adds the closing slash, so a relative path can be appended
    // directly.
    EXPECT_EQ(DefineValues::S3URL(), "https://cdn.example.test/Plumvane_A/");
}

}  // namespace
