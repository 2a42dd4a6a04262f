// The constants' few operations: mode names for analytics, the client version read from the
// application's version text, scene names, and the move-balancing lookup.
#include <gtest/gtest.h>

#include "data/defines/DefineValues.h"
#include "data/defines/EnumSceneNames.h"
#include "data/defines/GameDefine.h"
#include "data/records/DynamicBalancingData.h"

TEST(GameDefineTest, GameModeStringsAsAnalyticsSendThem) {
    EXPECT_EQ(GameDefine::GetGameModeString(GameDefine::COLLECT_MODE), "COLLECT_MODE");
    EXPECT_EQ(GameDefine::GetGameModeString(GameDefine::BRING_DOWN_MODE), "BRING_DOWN_MODE");
    EXPECT_EQ(GameDefine::GetGameModeString(GameDefine::TILE_MODE), "COLLECTTILE_MODE_MODE");
    EXPECT_EQ(GameDefine::GetGameModeString(GameDefine::SPLASH_MODE), "SPLASH_MODE");
    EXPECT_EQ(GameDefine::GetGameModeString(4), "");
    EXPECT_EQ(GameDefine::GetGameModeString(-1), "");
}

TEST(GameDefineTest, BoardBoundsAreInclusiveZeroToEight) {
    EXPECT_TRUE(GameDefine::IsOnBoard(0, 0));
    EXPECT_TRUE(GameDefine::IsOnBoard(8, 8));
    EXPECT_FALSE(GameDefine::IsOnBoard(9, 0));
    EXPECT_FALSE(GameDefine::IsOnBoard(0, -1));
}

TEST(DefineValuesTest, ClientVersionKeepsOnlyDigits) {
    struct Case {
        const char* text;
        int32_t version;
    };
    for (const Case& c : {Case{"1.2.7", 127}, Case{"2.10.0", 2100}, Case{"v3-beta", 3}, Case{"", 0},
                          Case{"release", 0}, Case{"99999999999", 2147483647}}) {
        EXPECT_EQ(DefineValues::ClientVersionFromText(c.text), c.version) << c.text;
    }
}

TEST(EnumSceneNamesTest, NamesRoundTrip) {
    for (int i = 0; i <= 5; ++i) {
        const auto scene = static_cast<EnumSceneNames>(i);
        const std::string name = ToSceneName(scene);
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(SceneFromName(name), scene);
    }
    EXPECT_EQ(ToSceneName(EnumSceneNames::Ingame_LandScape), "Ingame_LandScape");
    EXPECT_EQ(ToSceneName(EnumSceneNames::_0_Init), "_0_Init");
    EXPECT_FALSE(SceneFromName("Lobby").has_value());
}

namespace {

// 15 rows of 10 counts; row r, column c holds 100 * r + c + 1, so every position is telling.
std::vector<DynamicBalancingData> FullTable() {
    std::vector<DynamicBalancingData> rows;
    for (int r = 0; r < 15; ++r) {
        DynamicBalancingData row;
        row.stage = r;
        for (int c = 0; c < 10; ++c) row.count_list.push_back(100 * r + c + 1);
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

TEST(DynamicBalancingTest, RowsByFifteenLevelsColumnsByStreak) {
    DynamicBalancingTables tables{FullTable(), FullTable()};
    // Level 16 after 3 wins: row 1, column 2 of the success table, negated.
    EXPECT_EQ(tables.GetDynamicBalancingMoveCount(16, 3, false), -103);
    // Level 500 after 14 losses: row 14, column 9 of the fail table.
    EXPECT_EQ(tables.GetDynamicBalancingMoveCount(500, 14, true), 1410);
    EXPECT_EQ(tables.GetDynamicBalancingMoveCount(15, 1, true), 1);
    EXPECT_EQ(tables.GetDynamicBalancingMoveCount(211, 10, true), 1410);
    EXPECT_EQ(tables.GetDynamicBalancingMoveCount(210, 10, true), 1310);
}

TEST(DynamicBalancingTest, MissingDataGivesNoChange) {
    DynamicBalancingTables empty;
    EXPECT_EQ(empty.GetDynamicBalancingMoveCount(16, 3, false), 0);
    DynamicBalancingTables tables{FullTable(), FullTable()};
    EXPECT_EQ(tables.GetDynamicBalancingMoveCount(16, 0, true), 0);
    EXPECT_EQ(tables.GetDynamicBalancingMoveCount(16, -2, false), 0);
    // A level id below 1 reads the first row instead of a position before it.
    EXPECT_EQ(tables.GetDynamicBalancingMoveCount(0, 1, true), 1);

    DynamicBalancingTables shortTable;
    shortTable.gameMoveFail = {DynamicBalancingData{0, {5, 6}}};
    EXPECT_EQ(shortTable.GetDynamicBalancingMoveCount(1, 2, true), 6);
    EXPECT_EQ(shortTable.GetDynamicBalancingMoveCount(1, 3, true), 0);   // no column 2
    EXPECT_EQ(shortTable.GetDynamicBalancingMoveCount(40, 1, true), 0);  // no row 2
}
