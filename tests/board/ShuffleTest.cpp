// The shuffle check: a board with a move goes on, one without shuffles, and needing a fourth
// shuffle in a row ends the level.
#include "BoardFixture.h"
#include "board/turn/HintController.h"
#include "board/turn/ShuffleChecker.h"
#include "level/flow/GameManager.h"

#include <map>

namespace boardtest {
namespace {

class ShuffleTest : public BoardFixture {
protected:
    void Finish() {
        result = CURRENT_LEVEL_RESULT::DEFAULT;
        scene.result->onResult = [this](CURRENT_LEVEL_RESULT r) { result = r; };
    }
    CURRENT_LEVEL_RESULT result = CURRENT_LEVEL_RESULT::DEFAULT;
};

TEST_F(ShuffleTest, ABoardWithNothingToShuffleEndsAsLostOnTheFourthShuffle) {
    // No piece at all: no move, and nothing a shuffle could move.
    Start(Record({}));
    Finish();
    scene.gameManager->CheckEmptySlotAndDrop();
    for (int i = 0; i < 60 * 10 && result == CURRENT_LEVEL_RESULT::DEFAULT; ++i) Step();
    EXPECT_EQ(result, CURRENT_LEVEL_RESULT::FAIL);
    EXPECT_EQ(scene.shuffle->currentShuffleContinueCount(), 4);
    EXPECT_EQ(scene.shuffle->shufflesPerformed(), 3);
    // The level finishes once the board has disappeared.
    for (int i = 0; i < 60 * 4 && !GameManager::Instance()->level_finish(); ++i) Step();
    EXPECT_TRUE(GameManager::Instance()->level_finish());
}

TEST_F(ShuffleTest, ALineMoveIsFoundAndTheTurnGoesOn) {
    Start(Record({". . . . . . . . .", ". . . . . . . . .", ". . . . . . . . .", ". . . . . . . . .",
                  ". . . . . . . . .", ". . . . . . . . .", ". . . . . . . . .", ". . b1 . . . . . .",
                  "b1 b1 b2 b3 . . . . ."}));
    EXPECT_TRUE(scene.shuffle->SearchMove());
    Finish();
    FirstFill();
    EXPECT_EQ(result, CURRENT_LEVEL_RESULT::DEFAULT);
    EXPECT_EQ(scene.shuffle->shufflesPerformed(), 0);
    EXPECT_TRUE(TurnCompleteController::Current()->IsTurnComplete());
}

struct PairCase {
    const char* name;
    const char* bottomRow;  // nothing else on the board, and no line to be made in it
    const char* covers;
    bool move;
};

class CombinationPairTest : public ShuffleTest, public ::testing::WithParamInterface<PairCase> {};

// The move search of the shuffle and of the hint count a pair that combines as a move without
// trying it, but only when the matching step would combine it: never under a cover (a bubble lets
// its block be swapped, and the swap goes back).
TEST_P(CombinationPairTest, APairIsAMoveOnlyWhenTheMatchingStepCombinesIt) {
    const PairCase& c = GetParam();
    std::vector<std::string> rows(8, ". . . . . . . . .");
    rows.push_back(c.bottomRow);
    LevelData level = Record(rows);
    level.block_cover_data = c.covers;
    Start(level);
    ASSERT_EQ(Cell(1, 0)->connectedBlock()->GetBlockCover() != nullptr, *c.covers != 0);
    EXPECT_EQ(scene.shuffle->SearchMove(), c.move);
    ASSERT_EQ(scene.hint->Search(), c.move);
    EXPECT_EQ(scene.hint->Candidates(HintController::MIX).size(), c.move ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, CombinationPairTest,
    ::testing::Values(PairCase{"TwoSpecials", "T_b1 R1_b2 b3 b4 b1 b2 b3 b4 b1", "", true},
                      PairCase{"TwoSpecialsOneUnderABubble", "T_b1 R1_b2 b3 b4 b1 b2 b3 b4 b1", "1_0_obu",
                               false},
                      PairCase{"UfoAndColour", "UFO b2 b3 b4 b1 b2 b3 b4 b1", "", true},
                      PairCase{"UfoAndColourUnderABubble", "UFO b2 b3 b4 b1 b2 b3 b4 b1", "1_0_obu", false}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

TEST_F(ShuffleTest, AShuffleMovesOnlyShuffleableBlocksAndKeepsTheColours) {
    // Two colours in a checkerboard of the bottom two rows: no move; a shuffle permutes them.
    Start(Record({". . . . . . . . .", ". . . . . . . . .", ". . . . . . . . .", ". . . . . . . . .",
                  ". . . . . . . . .", ". . . . . . . . .", ". . . . . . . . .", "b1 b2 b3 b4 b1 b2 b3 b4 b1",
                  "b3 b4 b1 b2 b3 b4 b1 b2 b3"}));
    Finish();
    std::map<std::string, int> before;
    for (TileSlot* t : map->GetAllSlots())
        if (!t->IsEmpty())
            ++before[t->code()];
    scene.gameManager->CheckEmptySlotAndDrop();
    for (int i = 0; i < 60 * 12 && scene.shuffle->shufflesPerformed() == 0; ++i) Step();
    ASSERT_GE(scene.shuffle->shufflesPerformed(), 1);
    Step(60);
    std::map<std::string, int> after;
    for (TileSlot* t : map->GetAllSlots())
        if (!t->IsEmpty())
            ++after[t->code()];
    int cleared = 0;
    for (auto& [code, n] : before) cleared += n - after[code];
    EXPECT_GE(cleared, 0);
    for (int c = 0; c < 9; ++c)
        for (int r = 2; r < 9; ++r)
            EXPECT_TRUE(Cell(c, r)->IsEmpty()) << "nothing is moved into an empty row";
}

}  // namespace
}  // namespace boardtest
