// Whole turns on a headless board: the first fill, swaps that match and swaps that do not.
#include "BoardFixture.h"

namespace boardtest {
namespace {

class TurnTest : public BoardFixture {};

// Nine columns of stripes: no three of a kind anywhere, and no swap left that would match
// except where a test puts one.
const char* kStripes[9] = {
    "b1 b2 b3 b4 b1 b2 b3 b4 b1", "b2 b3 b4 b1 b2 b3 b4 b1 b2", "b3 b4 b1 b2 b3 b4 b1 b2 b3",
    "b1 b2 b3 b4 b1 b2 b3 b4 b1", "b2 b3 b4 b1 b2 b3 b4 b1 b2", "b3 b4 b1 b2 b3 b4 b1 b2 b3",
    "b1 b2 b3 b4 b1 b2 b3 b4 b1", "b2 b3 b4 b1 b2 b3 b4 b1 b2", "b3 b4 b1 b2 b3 b4 b1 b2 b3",
};

std::vector<std::string> Stripes() {
    return std::vector<std::string>(kStripes, kStripes + 9);
}

TEST_F(TurnTest, FirstFillFillsEmptyCellsFromTheSpawnersAndCompletesTheTurn) {
    std::vector<std::string> rows(9, ". . . . . . . . .");
    rows[8] = ". . . . . . . . .";
    LevelData level = Record(rows, "b1_25/b2_25/b3_25/b4_25|b1_25/b2_25/b3_25/b4_25|b1_25/b2_25/b3_25/b4_25",
                             "0_8/1_8/2_8");
    Start(level);
    FirstFill();
    EXPECT_TRUE(TurnCompleteController::Current()->IsTurnComplete());
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 9; ++r) {
            EXPECT_FALSE(Cell(c, r)->IsEmpty()) << c << "," << r;
            Block* b = Cell(c, r)->connectedBlock();
            if (!b)
                continue;
            EXPECT_EQ(b->gameObject()->transform().localPosition(), (engine::Vector3{float(c), float(r), 0}));
            EXPECT_EQ(b->currentDropState(), BLOCK_DROP_STATE::IDLE);
        }
    EXPECT_TRUE(Cell(3, 0)->IsEmpty()) << "a column without spawner stays empty";
}

TEST_F(TurnTest, SwapThatMakesALineOfThreeClearsItAndSpendsAMove) {
    std::vector<std::string> rows = Stripes();
    // Row 0 from the left: b3 b4 b1 b2 ...; put b1 b1 at (0,0), (1,0) and b1 above (2,1).
    rows[8] = "b1 b1 b4 b2 b3 b4 b1 b2 b3";
    rows[7] = "b3 b4 b1 b3 b2 b3 b4 b1 b2";
    Start(Record(rows));
    FirstFill();
    ASSERT_EQ(Moves(), 20);
    scene.input->ChangeState(INPUT_STATE::DEFAULT);
    scene.input->CheckSelectedTiles(Cell(2, 1), Cell(2, 0));
    ASSERT_FALSE(TurnCompleteController::Current()->IsTurnComplete()) << "a swap starts a turn";
    ASSERT_TRUE(RunUntilTurnComplete());
    EXPECT_EQ(Moves(), 19);
    // The three cleared cells are filled from above; with no spawner the top row stays empty.
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(Cell(c, 8)->IsEmpty()) << c;
    EXPECT_EQ(CodeAt(0, 0), "b3");
    EXPECT_EQ(CodeAt(1, 0), "b4");
    EXPECT_EQ(CodeAt(2, 0), "b4") << "the swapped-down block of (2,1) fell back into (2,0)";
    EXPECT_EQ(CodeAt(3, 0), "b2");
}

TEST_F(TurnTest, SwapWithoutMatchGoesBackAndCostsNoMove) {
    Start(Record(Stripes()));
    FirstFill();
    scene.input->ChangeState(INPUT_STATE::DEFAULT);
    const std::vector<std::string> before = Rows();
    scene.input->CheckSelectedTiles(Cell(4, 4), Cell(5, 4));
    ASSERT_TRUE(RunUntilTurnComplete());
    Step(30);
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(Moves(), 20);
    Block* b = Cell(5, 4)->connectedBlock();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->gameObject()->transform().localPosition(), (engine::Vector3{5, 4, 0}));
}

}  // namespace
}  // namespace boardtest
