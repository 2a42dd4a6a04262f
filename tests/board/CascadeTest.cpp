// Gravity and cascades: blocks fall straight and slide diagonally past blocked columns, and a
// block that lands next to its colour clears the line through the combo check.
#include "BoardFixture.h"
#include "board/drops/ComboChecker.h"

namespace boardtest {
namespace {

class CascadeTest : public BoardFixture {};

TEST_F(CascadeTest, BlocksFallThroughEmptyCellsAndLandOnTheirCells) {
    Start(Record({"b1 . . . . . . . .", ". . . . . . . . .", "b2 . . . . . . . .", ". . . . . . . . .",
                  ". . . . . . . . .", ". . . . . . . . .", ". . . . . . . . .", ". . . . . . . . .",
                  "b3 . . . . . . . ."}));
    FirstFill();
    EXPECT_EQ(CodeAt(0, 0), "b3");
    EXPECT_EQ(CodeAt(0, 1), "b2");
    EXPECT_EQ(CodeAt(0, 2), "b1");
    for (int r = 3; r < 9; ++r) EXPECT_EQ(CodeAt(0, r), ".") << r;
    Block* top = Cell(0, 2)->connectedBlock();
    EXPECT_EQ(top->gameObject()->transform().localPosition(), (engine::Vector3{0, 2, 0}));
    EXPECT_EQ(top->currentDropState(), BLOCK_DROP_STATE::IDLE);
}

TEST_F(CascadeTest, ABlockSlidesDiagonallyAroundCellsWithNoPiece) {
    // The block at (1,2) sits between two missing cells: it cannot fall straight, its column is
    // closed above it and nothing can reach the cells beside it from above, so it slides into
    // column 0 or 2, whichever the draw picks first.
    Start(Record({". . . . . . . . .", ". . . . . . . . .", ". . . . . . . . .", ". . . . . . . . .",
                  ". . . . . . . . .", ". 0 . . . . . . .", ". b4 . . . . . . .", ". 0 . . . . . . .",
                  "b1 . b2 . . . . . ."}));
    FirstFill();
    EXPECT_EQ(Cell(1, 1)->currentState, TILE_SLOT_STATE::BLOCKING);
    // It slides into column 0 or 2 and from there, beside the missing cell (1,1), on into
    // (1,0) under it.
    EXPECT_TRUE(Cell(1, 2)->IsEmpty()) << "the block left its column";
    EXPECT_EQ(CodeAt(1, 0), "b4");
    EXPECT_TRUE(Cell(0, 1)->IsEmpty());
    EXPECT_TRUE(Cell(2, 1)->IsEmpty());
}

TEST_F(CascadeTest, ALandingBlockCompletesALineAndTheComboCheckClearsIt) {
    // b1 b1 . at the bottom and a b1 falling into the gap from row 8.
    Start(Record({". . b1 . . . . . .", ". . . . . . . . .", ". . . . . . . . .", ". . . . . . . . .",
                  ". . . . . . . . .", ". . . . . . . . .", ". . . . . . . . .", ". . . . . . . . .",
                  "b1 b1 . b2 . . . . ."}));
    FirstFill();
    EXPECT_TRUE(Cell(0, 0)->IsEmpty());
    EXPECT_TRUE(Cell(1, 0)->IsEmpty());
    EXPECT_TRUE(Cell(2, 0)->IsEmpty());
    EXPECT_EQ(CodeAt(3, 0), "b2");
    EXPECT_EQ(Moves(), 20) << "a cascade costs no move";
}

TEST_F(CascadeTest, ALineOnTheBoardAtLevelStartIsClearedAfterTheFirstTurn) {
    Start(Record({". . . . . . . . .", ". . . . . . . . .", ". . . . . . . . .", ". . . . . . . . .",
                  ". . . . . . . . .", ". . . . . . . . .", "b3 . . . . . . . .", "b3 . . . . . . . .",
                  "b3 b2 b1 b1 b4 b1 . . ."}));
    scene.gameManager->CheckEmptySlotAndDrop();
    // The first fill moves nothing; its turn completion runs the start check, which finds the
    // line: touches open, but a turn is running.
    for (int i = 0; i < 200 && scene.gameManager->currentState() != IN_GAME_STATE::PLAYING; ++i) Step();
    EXPECT_EQ(scene.gameManager->currentState(), IN_GAME_STATE::PLAYING);
    EXPECT_EQ(scene.input->CurrentState, INPUT_STATE::DEFAULT);
    EXPECT_FALSE(TurnCompleteController::Current()->IsTurnComplete());
    EXPECT_TRUE(Cell(0, 2)->IsEmpty());
    ASSERT_TRUE(RunUntilTurnComplete());
    EXPECT_TRUE(Cell(0, 0)->IsEmpty());
    EXPECT_EQ(CodeAt(1, 0), "b2");
}

}  // namespace
}  // namespace boardtest
