// Building a board from a level record: cells, markers, pieces, spawners, layers and errors.
#include "BoardFixture.h"
#include "board/drops/BlockSpawner.h"
#include "data/defines/DataError.h"

namespace boardtest {
namespace {

// Checks how a level record's text turns into a board. One test starts a small valid level and
// reads cells, pieces and spawners back; the other spoils one field of a record at a time and
// expects the start to throw with no cell registered. Text rows run from the top, so the last
// string is row 0, while cells are addressed as (column, row).
class BoardBuildTest : public BoardFixture {};

TEST_F(BoardBuildTest, MarkersPiecesAndSpawnersLandOnTheirCells) {
    LevelData level = Record({". . . . . . . . .", ". . . . . . . . .", ". . . . . . . . .",
                              ". . . . . . . . .", ". . . . . . . . .", ". . . . . . . . .",
                              "0 0 . . . . . . .", "bla . . . . . . . .", "b1 b2 b3 . . . . . b4"},
                             "b1_10/b2_10|b1_10/b2_10", "0_8/1_8");
    Start(level);
    // The hidden "0" cells are registered too, so the count is the full 9 x 9.
    ASSERT_EQ(map->GetAllSlots().size(), 81u);
    EXPECT_EQ(CodeAt(0, 0), "b1");
    EXPECT_EQ(CodeAt(2, 0), "b3");
    EXPECT_EQ(CodeAt(8, 0), "b4");
    EXPECT_EQ(Cell(0, 2)->currentState, TILE_SLOT_STATE::BLOCKING);
    EXPECT_FALSE(Cell(0, 2)->gameObject()->activeSelf()) << "a \"0\" cell stays hidden";
    EXPECT_EQ(Cell(0, 1)->currentState, TILE_SLOT_STATE::LOCK);
    EXPECT_TRUE(Cell(0, 1)->IsEmpty());
    EXPECT_NE(Cell(0, 8)->blockSpawner, nullptr);
    EXPECT_NE(Cell(1, 8)->blockSpawner, nullptr);
    EXPECT_EQ(Cell(2, 8)->blockSpawner, nullptr);
    EXPECT_EQ(Cell(3, 7)->gameObject()->name(), "3_7");
    EXPECT_EQ(Cell(3, 7)->gameObject()->transform().localPosition(), (engine::Vector3{3, 7, 0}));
    EXPECT_EQ(Cell(0, 0)->connectedBlock()->gameObject()->name(), "0_0");
}

TEST_F(BoardBuildTest, MalformedLayersAreRejectedBeforeAnythingIsBuilt) {
    struct Case {
        const char* what;
        void (*change)(LevelData&);
    };
    const Case cases[] = {
        {"short block layer", [](LevelData& l) { l.block_data = "b1/b2/b3"; }},
        {"spawner off the board", [](LevelData& l) { l.general_generator = "9_8"; }},
        {"non-numeric row", [](LevelData& l) { l.tile_cover_data = "1_x_th1"; }},
        {"cover entry without code", [](LevelData& l) { l.block_cover_data = "1_1"; }},
    };
    // Each case builds its scene in a world of its own, and the fixture's world becomes current
    // again before the local one goes out of scope. "9_8" is off the board because columns end at
    // 8.
    for (const Case& c : cases) {
        engine::World local(&clock);
        local.MakeCurrent();
        LevelData level = Record({}, "b1_10/b2_10");
        c.change(level);
        BoardScene s = BoardScene::Build(Content());
        EXPECT_THROW(s.StartLevel(level), DataError) << c.what;
        EXPECT_TRUE(s.mapDataManager->GetAllSlots().empty()) << c.what;
        world.MakeCurrent();
    }
}

}  // namespace
}  // namespace boardtest
