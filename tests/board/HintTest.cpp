// The idle hint's search and ranking, and the countdown that shows it.
#include "BoardFixture.h"
#include "board/turn/HintController.h"

namespace boardtest {
namespace {

class HintTest : public BoardFixture {
protected:
    void Board(const std::vector<std::string>& bottomRows) {
        std::vector<std::string> rows(9 - bottomRows.size(), ". . . . . . . . .");
        rows.insert(rows.end(), bottomRows.begin(), bottomRows.end());
        Start(Record(rows));
    }
    std::vector<std::string> Codes(const std::vector<Block*>& blocks) {
        std::vector<std::string> out;
        for (Block* b : blocks)
            out.push_back(b->code() + "@" + std::to_string(b->col) + "," + std::to_string(b->row));
        return out;
    }
};

TEST_F(HintTest, ALineOfFourOutranksALineOfThree) {
    // Moving (2,1) down makes b1 b1 b1 b1 in row 0; moving (7,1) down makes b2 b2 b2.
    Board({". . b1 . . . . b2 .", "b1 b1 b3 b1 b4 b2 b2 b3 b4"});
    HintController* hint = scene.hint;
    ASSERT_TRUE(hint->Search());
    EXPECT_EQ(hint->Candidates(HintController::ROCKET).size(), 1u);
    EXPECT_FALSE(hint->Candidates(HintController::BASIC).empty());
    const std::vector<Block*> chosen = hint->ChooseHint();
    EXPECT_EQ(chosen.size(), 4u) << "the best candidate is the line of four";
}

TEST_F(HintTest, AFiveOutranksTheCrossItAlsoMakes) {
    // Moving (2,1) down makes a row of five; moving (1,0) right makes a cross of three by three.
    Board({". . b1 . . . . . .", ". . b1 . . . . . .", "b1 b1 b3 b1 b1 b4 b3 b4 b3"});
    ASSERT_TRUE(scene.hint->Search());
    EXPECT_EQ(scene.hint->Candidates(HintController::WILD).size(), 1u);
    EXPECT_FALSE(scene.hint->Candidates(HintController::TNT).empty());
    EXPECT_EQ(scene.hint->ChooseHint().size(), 5u);
}

TEST_F(HintTest, ACrossOfThreeByThreeIsATntWithBothRuns) {
    // Moving (3,0) left makes b1 b1 b1 across and up from (2,0); moving (2,1) down a line of four.
    Board({". . b1 . . . . . .", ". . b1 . . . . . .", "b1 b1 b3 b1 b4 b3 b4 b3 b4"});
    ASSERT_TRUE(scene.hint->Search());
    ASSERT_EQ(scene.hint->Candidates(HintController::TNT).size(), 1u);
    EXPECT_EQ(scene.hint->Candidates(HintController::TNT).front().size(), 6u) << "both runs, the key in each";
    EXPECT_EQ(scene.hint->Candidates(HintController::ROCKET).size(), 1u);
    EXPECT_EQ(scene.hint->ChooseHint().size(), 6u) << "TNT outranks ROCKET";
}

TEST_F(HintTest, NoCandidateShowsNothingAndTheTriggerNamesFollowTheKind) {
    Board({"b1 b2 b3 b4 b1 b2 b3 b4 b1"});
    EXPECT_FALSE(scene.hint->Search());
    EXPECT_TRUE(scene.hint->ChooseHint().empty());
    EXPECT_EQ(HintController::TriggerName(Cell(1, 0)->connectedBlock()), "Hint_b2");
}

TEST_F(HintTest, TheHintShowsAfterFourIdleSeconds) {
    Board({". . b1 . . . . . .", "b1 b1 b3 b4 b1 b4 b3 b4 b3"});
    FirstFill();
    EXPECT_TRUE(scene.hint->shownBlocks().empty());
    for (int i = 0; i < 30; ++i) world.StepFrame(0.1);
    EXPECT_TRUE(scene.hint->shownBlocks().empty()) << "three seconds are not enough";
    for (int i = 0; i < 15; ++i) world.StepFrame(0.1);
    EXPECT_EQ(scene.hint->shownBlocks().size(), 3u);
    scene.hint->StopTimer();
    EXPECT_TRUE(scene.hint->shownBlocks().empty());
}

}  // namespace
}  // namespace boardtest
