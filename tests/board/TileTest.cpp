// The tile layer: ice covers and the ice rule, sofas under ice, splash painting and the splash
// goal, pipe shapes and the water effect's placement.
#include "BoardFixture.h"
#include "board/tiles/Tile.h"
#include "board/tiles/TileHideCover.h"
#include "board/tiles/TileHideSofa.h"
#include "board/tiles/TilePipe.h"
#include "board/turn/BlockPlaceController.h"
#include "engine/render/SpriteRenderer.h"

namespace boardtest {
namespace {

// Puts a few tiles on a full 9 by 9 board and checks what they do to hit points, goal counters and
// cell state. The tests build a LevelData with Level, may replace its block_data, and then call
// Start, because cells and goal counters are read from the started scene. From there they call
// cell or controller methods directly instead of playing turns, so a change can be traced to one
// call.
class TileTest : public BoardFixture {
protected:
    // The three stripe rows are each shifted by one kind and repeat every third row, so no row or
    // column holds three alike and no match disturbs the tile under test. The tile and cover
    // strings hold column_row_code entries separated by slashes.
    LevelData Level(const std::string& tile, const std::string& tileCover,
                    int mode = GameDefine::COLLECT_MODE, const std::string& goals = "b1_99") {
        std::vector<std::string> rows(9, "b1 b2 b3 b4 b1 b2 b3 b4 b1");
        for (int i = 0; i < 9; ++i) {
            static const char* stripes[3] = {"b1 b2 b3 b4 b1 b2 b3 b4 b1", "b2 b3 b4 b1 b2 b3 b4 b1 b2",
                                             "b3 b4 b1 b2 b3 b4 b1 b2 b3"};
            rows[i] = stripes[i % 3];
        }
        LevelData level = Record(rows, "", "", 20, goals);
        level.tile = tile;
        level.tile_cover_data = tileCover;
        level.game_mode = mode;
        return level;
    }
    // Gives 0 both for a cell without a cover and for a cover that is not ice, so a test that
    // needs the cover gone checks the pointer itself.
    int IceHp(int c, int r) {
        auto* ice = dynamic_cast<TileHideCover*>(Cell(c, r)->GetConnectedTileCover());
        return ice ? ice->hp() : 0;
    }
};

TEST_F(TileTest, IceBreaksByMatchesOfAPlainBlockOneHitPointAtATime) {
    Start(Level("", "3_4_th3"));
    ASSERT_EQ(IceHp(3, 4), 3);
    EXPECT_EQ(Cell(3, 4)->GetConnectedTileCover()->icon()->sprite, "th3");
    Cell(3, 4)->OnMatching(false);
    EXPECT_EQ(IceHp(3, 4), 2);
    EXPECT_EQ(Cell(3, 4)->GetConnectedTileCover()->icon()->sprite, "th2");
    // The cast gives the null a type, which picks the Block overload. This hit and the item hit
    // below take the remaining 2 points, so three different kinds of damage cost one point each.
    Cell(3, 4)->OnDamageBy(static_cast<Block*>(nullptr));
    Cell(3, 4)->OnDamgeByItem(nullptr);
    EXPECT_EQ(Cell(3, 4)->GetConnectedTileCover(), nullptr) << "the third hit breaks it";
}

TEST_F(TileTest, ASofaIsCollectedWhenTheLastIceOverItBreaks) {
    Start(Level("4_4_tsf1x22", "4_4_th1/5_4_th1/4_3_th1/5_3_th2", GameDefine::TILE_MODE, "tsf1_1"));
    auto* sofa = dynamic_cast<TileHideSofa*>(Cell(4, 4)->GetTileModeGoalTile());
    ASSERT_NE(sofa, nullptr);
    EXPECT_EQ(sofa->connectedAllSlots().size(), 4u) << "its anchor, the cell to its right and the two below";
    EXPECT_EQ(Cell(5, 3)->GetTileModeGoalTile(), sofa);
    EXPECT_EQ(sofa->gameObject()->transform().localScale(), (engine::Vector3{1, 1, 1}));
    // The pointer is kept and read again after later hits, so the counter has to change in place.
    const int32_t* left = scene.storage->collectGoals.Find("tsf1g");
    ASSERT_NE(left, nullptr);
    ASSERT_EQ(*left, 1);
    // These three covers have 1 hit point and break at once. The cover on (5,3) starts at 2, so it
    // needs both of the single hits that follow.
    for (auto [c, r] : {std::pair{4, 4}, {5, 4}, {4, 3}}) Cell(c, r)->OnMatching(false);
    Cell(5, 3)->OnMatching(false);
    EXPECT_EQ(*left, 1) << "ice of 2 on (5,3) still covers part of it";
    Cell(5, 3)->OnMatching(false);
    EXPECT_EQ(*left, 0);
    EXPECT_EQ(Cell(4, 4)->GetTileModeGoalTile(), nullptr);
    EXPECT_EQ(Cell(4, 3)->currentState, TILE_SLOT_STATE::LOCK) << "the area is locked for 0.5 s";
}

TEST_F(TileTest, SplashGoalCountsTheCellsStillToPaintAndPaintingLowersIt) {
    LevelData level = Level("0_0_tsp/1_0_tsp", "", GameDefine::SPLASH_MODE, "tsp_1");
    // Rows are written from the top down, so the two zeros in the first string are the missing
    // cells (0,8) and (1,8).
    level.block_data = BlockData({"0 0 . . . . . . .", ". . . . . . . . .", ". . . . . . . . .",
                                  ". . . . . . . . .", ". . . . . . . . .", ". . . . . . . . .",
                                  ". . . . . . . . .", ". . . . . . . . .", ". . . . . . . . ."});
    Start(level);
    const int32_t* left = scene.storage->collectGoals.Find("tsp");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(*left, 81 - 2 - 2) << "two cells missing, two painted by the record";
    EXPECT_TRUE(Cell(0, 0)->IsSplashTile());
    Cell(4, 4)->AddSplashTile();
    EXPECT_EQ(*left, 76);
    Cell(4, 4)->AddSplashTile();
    EXPECT_EQ(*left, 76) << "a painted cell is not painted again";
    Cell(0, 8)->AddSplashTile();
    EXPECT_EQ(*left, 76) << "a missing cell is never painted";
}

TEST_F(TileTest, PipesKnowTheirPlaceInTheirRunAndSleep) {
    LevelData level = Level("2_2_tpi/2_3_tpi/2_4_tpi/6_6_tpi", "");
    level.block_data = BlockData({});  // a piece placed on a pipe cell would open it again
    Start(level);
    // The cast is unchecked, so ask only for cells that hold a pipe.
    auto pos = [&](int c, int r) {
        return static_cast<TilePipe*>(Cell(c, r)->GetConnectedTile())->verticalPosition;
    };
    EXPECT_EQ(pos(2, 2), TILE_PIPE_POS::BOT);
    EXPECT_EQ(pos(2, 3), TILE_PIPE_POS::MID);
    EXPECT_EQ(pos(2, 4), TILE_PIPE_POS::TOP);
    EXPECT_EQ(pos(6, 6), TILE_PIPE_POS::ONLY);
    EXPECT_TRUE(Cell(2, 3)->IsSleep());
}

TEST_F(TileTest, WaterEffectIsCentredOverTheWaterColumns) {
    LevelData level = Level("3_0_twa/4_1_twa/5_0_twa", "", GameDefine::BRING_DOWN_MODE, "brf_1");
    Start(level);
    scene.placeController->PlaceBringdownWaterEffect();
    // Columns 3 to 5 hold water: 3 of 9 columns give the scale, and their middle, (3 + 5) / 2 = 4,
    // gives x.
    EXPECT_FLOAT_EQ(scene.placeController->waterEffectScaleX, 3.0f / 9.0f);
    EXPECT_EQ(scene.placeController->waterEffectPosition, (engine::Vector3{4, 0.5f, 0}));
}

}  // namespace
}  // namespace boardtest
