// The shape a swap's match is classified as, and what it clears while special blocks cannot be
// made yet (every special shape is played as a plain match of its cells).
#include "BoardFixture.h"
#include "blocks/special/BlockRocket.h"
#include "board/drops/MatchingAroundObstacleController.h"
#include "board/drops/MatchingController.h"
#include "board/model/BlockFactory.h"
#include "board/model/IHPBlock.h"

#include <algorithm>
#include "board/drops/SpecialBlockSpawner.h"

namespace boardtest {
namespace {

struct ShapeCase {
    const char* name;
    std::vector<std::string> bottomRows;  // from the highest row given down to row 0
    std::pair<int, int> first, second;    // the swap: the player moves `first` onto `second`
    MATCHING_TYPE type;
    // Blocks the board loses, one per matched cell; compared only while the shape leaves no
    // special block behind.
    int cleared;
};

class MatchShapeTest : public BoardFixture, public ::testing::WithParamInterface<ShapeCase> {
protected:
    // Counts filled cells, so the difference of two counts is what a match cleared; the swap
    // itself only exchanges blocks and leaves the count alone.
    int BlockCount() const {
        int n = 0;
        for (TileSlot* t : map->GetAllSlots()) n += t->IsEmpty() ? 0 : 1;
        return n;
    }
};

TEST_P(MatchShapeTest, SwapIsClassifiedAndItsMatchCleared) {
    const ShapeCase& k = GetParam();
    // The given rows are the lowest; empty rows above fill the board up to nine. More than nine
    // given would wrap the unsigned subtraction.
    std::vector<std::string> rows(9 - k.bottomRows.size(), ". . . . . . . . .");
    rows.insert(rows.end(), k.bottomRows.begin(), k.bottomRows.end());
    Start(Record(rows));
    FirstFill();
    scene.input->ChangeState(INPUT_STATE::DEFAULT);
    const int before = BlockCount();
    scene.input->CheckSelectedTiles(Cell(k.first.first, k.first.second),
                                    Cell(k.second.first, k.second.second));
    // Runs only until the move is spent, at most 60 steps, and not to the end of the turn: a later
    // cascade could change both the last matching type and the number of blocks.
    for (int i = 0; i < 60 && Moves() == 20; ++i) Step();
    ASSERT_EQ(Moves(), 19) << k.name;
    EXPECT_EQ(scene.matching->lastMatchingType(), k.type) << k.name;
    // While the shape's special block has no template the match is played as a plain one.
    const std::string& special = SpecialBlockSpawner::CodeForShape(k.type);
    // An empty code means the shape makes no special block. If one can be made, it may take a
    // place on the board itself, so the plain count no longer holds and is not compared.
    if (special.empty() || !scene.blockFactory->CanMake(special)) {
        EXPECT_EQ(before - BlockCount(), k.cleared) << k.name;
    }
    EXPECT_TRUE(RunUntilTurnComplete()) << k.name;
}

// In the L, b1 moves from (3, 0) to (2, 0) and completes columns 0 to 2 of row 0 and rows 0 to 2
// of column 2: 3 + 3 cells less the shared corner is 5. In the square, b1 moves from (2, 0) to (1,
// 0) and joins (0, 0), (0, 1) and (1, 1): 4. Four along a row is M_4_BY_1, four up a column
// M_1_BY_4.
INSTANTIATE_TEST_SUITE_P(Shapes, MatchShapeTest,
                         ::testing::Values(ShapeCase{"line of four",
                                                     {". . b1 . . . . . .", "b1 b1 b2 b1 b3 b4 b3 b4 b3"},
                                                     {2, 1},
                                                     {2, 0},
                                                     MATCHING_TYPE::M_4_BY_1,
                                                     4},
                                           ShapeCase{"line of five",
                                                     {". . b1 . . . . . .", "b1 b1 b2 b1 b1 b4 b3 b4 b3"},
                                                     {2, 1},
                                                     {2, 0},
                                                     MATCHING_TYPE::M_5_BY_1,
                                                     5},
                                           ShapeCase{"L",
                                                     {". . b1 . . . . . .", ". . b1 . . . . . .",
                                                      "b1 b1 b2 b1 b3 b4 b3 b4 b3"},
                                                     {3, 0},
                                                     {2, 0},
                                                     MATCHING_TYPE::M_3_BY_3,
                                                     5},
                                           ShapeCase{"square",
                                                     {"b1 b1 b3 . . . . . .", "b1 b2 b1 b4 b3 b4 b3 b4 b3"},
                                                     {2, 0},
                                                     {1, 0},
                                                     MATCHING_TYPE::M_2_BY_2,
                                                     4},
                                           ShapeCase{"vertical four",
                                                     {"b1 . . . . . . . .", "b2 b1 . . . . . . .",
                                                      "b1 b3 . . . . . . .", "b1 b4 . . . . . . ."},
                                                     {1, 2},
                                                     {0, 2},
                                                     MATCHING_TYPE::M_1_BY_4,
                                                     4},
                                           ShapeCase{"line of three",
                                                     {". . b1 . . . . . .", "b1 b1 b2 b3 b4 b3 b4 b3 b4"},
                                                     {2, 1},
                                                     {2, 0},
                                                     MATCHING_TYPE::DEFAULT,
                                                     3}));

}  // namespace
}  // namespace boardtest

namespace boardtest {
namespace {

class SpecialCreationTest : public BoardFixture {};

TEST_F(SpecialCreationTest, ALineOfFourMadeByASwapLeavesARocketOnTheSwappedCell) {
    std::vector<std::string> rows(7, ". . . . . . . . .");
    rows.push_back(". . b1 . . . . . .");
    rows.push_back("b1 b1 b2 b1 b5 b5 b3 b5 b4");  // the b5s keep a move on the board: no shuffle
    Start(Record(rows));
    FirstFill();
    // Without a template the four is played as a plain match and no rocket can appear, so the test
    // is skipped, not failed.
    if (!scene.blockFactory->CanMake(GameDefine::ROCKET))
        GTEST_SKIP() << "no rocket template";
    scene.input->ChangeState(INPUT_STATE::DEFAULT);
    scene.input->CheckSelectedTiles(Cell(2, 1), Cell(2, 0));
    ASSERT_TRUE(RunUntilTurnComplete(4000));
    // The cast gives null for an empty cell as well as for any other block, so the next check
    // covers both.
    auto* rocket = dynamic_cast<BlockRocket*>(Cell(2, 0)->connectedBlock());
    ASSERT_NE(rocket, nullptr) << "placed on the key cell once the board settled";
    EXPECT_EQ(rocket->direction, BLOCK_ROCKET_DIRECTION::COL) << "a horizontal four fires along its column";
    EXPECT_EQ(rocket->Matching_Code(), "b1");
    EXPECT_EQ(Moves(), 19);
    // Each lock put on dropping during the turn must be released by its end.
    EXPECT_EQ(scene.drop->dropLockCount(), 0u);
}

}  // namespace
}  // namespace boardtest

namespace boardtest {
namespace {

class AroundMatchTest : public BoardFixture {};

TEST_F(AroundMatchTest, AnObstacleTouchingSeveralCellsOfOneMatchLosesOneHitPoint) {
    std::vector<std::string> rows(6, ". . . . . . . . .");
    rows.push_back(". . b1 . . . . . .");
    rows.push_back(". ot3 b1 . . . . . .");
    rows.push_back("b1 b1 b1 b4 b5 b5 b3 b5 b4");
    // Only Start is called, with no first fill: row 0 already holds a ready match, which has to
    // stay in place until Check is called by hand.
    Start(Record(rows));
    auto* wood = dynamic_cast<IHPBlock*>(Cell(1, 1)->connectedBlock());
    ASSERT_NE(wood, nullptr);
    ASSERT_EQ(wood->GetHP(), 3);
    // An L whose arms both touch the wood in its inside corner.
    const std::vector<TileSlot*> match{Cell(0, 0), Cell(1, 0), Cell(2, 0), Cell(2, 1), Cell(2, 2)};
    MatchingAroundObstacleController* around = MatchingAroundObstacleController::Instance();
    // The wood at (1, 1) borders (1, 0) below it and (2, 1) on its right. Counting each contact
    // would leave 1 hit point; one hit per call leaves 3 - 1 = 2.
    around->Check(match);
    EXPECT_EQ(wood->GetHP(), 2);
    const std::vector<TileSlot*>& hit = around->around();
    EXPECT_EQ(std::count(hit.begin(), hit.end(), Cell(1, 1)), 1);
    // (1, 0) borders both (0, 0) and (2, 0), yet it is listed once.
    EXPECT_EQ(std::count(hit.begin(), hit.end(), Cell(1, 0)), 1) << "cells of the match are not left out";
    // A cell is held to one hit only within a call; this call touches the wood again through (2,
    // 1), so 2 - 1 = 1.
    around->Check({Cell(2, 1)});
    EXPECT_EQ(wood->GetHP(), 1) << "a second match is a second hit";
}

}  // namespace
}  // namespace boardtest
