// Covers on blocks: pudding (with and without a cherry), rope, acrylic and bubble, by direct hits
// and through whole turns.
#include <algorithm>

#include "ObstacleFixture.h"
#include "blocks/obstacles/BlockAcrylic.h"
#include "blocks/obstacles/BlockBubble.h"
#include "blocks/obstacles/BlockCherry.h"
#include "blocks/obstacles/BlockPudding.h"
#include "blocks/obstacles/BlockRope.h"
#include "board/content/BoardDump.h"
#include "board/drops/BlockDropper.h"

namespace obstacletest {
namespace {

// Puts a cover on a block through the cover string given to the level, such as "4_4_opu3" for the
// cell (4, 4), then either calls the hit methods of the cell directly or plays a swap. Results are
// read from sprites, hit points, goal counts and recorded sounds. Play empties the sound record
// after the first fill, so the sound counts in a test start from zero. The clock is stepped by
// hand at 60 frames a second: checks straight after a hit see its immediate effect, and delayed
// effects show only after Step or RunSeconds.
class CoverTest : public ObstacleFixture {
protected:
    BlockCover* CoverAt(int c, int r) const { return Cell(c, r)->GetBlockCover(); }
    // Gives -1 both for a cell without a cover and for a cover that has no hit points, so neither
    // can be mistaken for a count of 0.
    int CoverHP(int c, int r) const {
        auto* hp = dynamic_cast<IHPBlock*>(CoverAt(c, r));
        return hp ? hp->GetHP() : -1;
    }
    // Starts with a line break so that the rows of the dump line up under each other in a failure
    // message.
    std::string Board() const { return "\n" + BoardDump::Board(*map); }
    // Row 4 reads b1 b1 b1 at columns 3 to 5: a ready-made line that a cover on (4, 4) keeps from
    // matching until it breaks.
    static std::vector<std::string> ReadyLine() { return Put(Put(Stripes(), 4, 4, "b1"), 5, 4, "b1"); }
};

TEST_F(CoverTest, APuddingLosesAHitPointPerHitAndFreesItsBlockWhichMatchesThirtyFramesLater) {
    Play(ReadyLine(), "4_4_opu3");
    auto* pudding = dynamic_cast<BlockPudding*>(CoverAt(4, 4));
    ASSERT_NE(pudding, nullptr) << Board();
    EXPECT_EQ(Sprite(pudding), "opu3");
    Cell(4, 4)->OnMatchingAround();
    EXPECT_EQ(Sprite(pudding), "opu2_1");
    // Hit points run 3, 2, 2, 1, 0 over the four calls: the match beside, the special and the item
    // each take one, this call none.
    Cell(4, 4)->OnMatching();
    EXPECT_EQ(pudding->GetHP(), 2) << "a match of its own block leaves it as it is";
    EXPECT_EQ(CodeAt(4, 4), "b1");
    Cell(4, 4)->OnDamageBy(Attacker(1));
    EXPECT_EQ(Sprite(pudding), "opu1_1");
    EXPECT_EQ(Sounds(BlockPudding::HIT_SOUND), 2u);
    Cell(4, 4)->OnDamgeByItem(nullptr);
    EXPECT_EQ(CoverAt(4, 4), nullptr);
    EXPECT_EQ(Sounds(BlockPudding::HIT_SOUND), 2u) << "the last hit plays no pudding sound";
    EXPECT_EQ(CodeAt(4, 4), "b1") << "the block stays";
    // 29 frames and then 2 more bracket the 30-frame delay, with one frame to spare on each side.
    // The neighbour at (3, 4) is read because it vanishes only when the whole line matches.
    Step(29);
    EXPECT_EQ(CodeAt(3, 4), "b1") << "no combo check before 30 frames" << Board();
    Step(2);
    EXPECT_NE(CodeAt(3, 4), "b1") << "the freed block matched with its neighbours" << Board();
}

TEST_F(CoverTest, APuddingOnACherryCarriesItAwayToItsGoal) {
    Play(Put(Put(Stripes(), 4, 4, "och"), 6, 4, "och"), "4_4_opu2", "och_2");
    auto* pudding = dynamic_cast<BlockPudding*>(CoverAt(4, 4));
    ASSERT_NE(pudding, nullptr);
    EXPECT_TRUE(pudding->HasCherry());
    Cell(4, 4)->OnMatchingAround();
    EXPECT_EQ(Sprite(pudding), "opu1") << "never \"_1\" over a cherry";
    // The cherry at (6, 4) has no cover and gets one hit of each kind. Of the goal's two cherries
    // only the one under the pudding may count, which is why 1 remains later.
    for (Hit hit : {Hit::MatchBeside, Hit::Special, Hit::Item, Hit::Wind}) Apply(hit, 6, 4);
    ASSERT_NE(At<BlockCherry>(6, 4), nullptr) << "a cherry without a pudding cannot be hurt";
    // Watching has to begin before the last hit, or a combo check set off by that hit would go
    // uncounted.
    WatchComboChecks(4, 4);
    Cell(4, 4)->OnDamageBy(Attacker(1));
    EXPECT_TRUE(Cell(4, 4)->IsEmpty()) << "the cherry leaves its cell";
    EXPECT_EQ(Remaining("och"), 1) << "counted at once";
    EXPECT_EQ(Sounds("zk_sfx_ob_pudding_2"), 1u);
    EXPECT_EQ(Sounds(BlockPudding::HIT_SOUND), 1u);
    // Two counts are kept apart here: the stored goal drops with the hit, while the display waits
    // for the flight, and CollectingCount is 1 in between.
    EXPECT_EQ(CountedDown("och"), 0);
    EXPECT_EQ(scene.result->CollectingCount(), 1u);
    RunSeconds(4.0f);
    EXPECT_EQ(CountedDown("och"), 1) << "the display counts down when its flight lands";
    EXPECT_EQ(ComboChecks(4, 4), 0) << "a collected cherry leaves no block to check";
    EXPECT_EQ(scene.result->CollectingCount(), 0u);
}

TEST_F(CoverTest, ARopeTakesHitsUntilItBreaksThenFreesItsBlockWhenItsLastTickEnds) {
    Play(Put(Stripes(), 4, 4, "b1"), "4_4_oro4", "oro_1/b1_99");
    auto* rope = dynamic_cast<BlockRope*>(CoverAt(4, 4));
    ASSERT_NE(rope, nullptr);
    WatchComboChecks(4, 4);
    EXPECT_EQ(Sprite(rope), "oro4");
    Cell(4, 4)->OnMatchingAround();
    EXPECT_EQ(rope->GetHP(), 4) << "a match beside it does nothing to a rope";
    Cell(4, 4)->OnMatching();
    EXPECT_EQ(Sprite(rope), "oro3");
    EXPECT_EQ(CodeAt(4, 4), "b1") << "its block stays";
    EXPECT_EQ(Sounds("zk_sfx_ob_rope_1"), 1u);
    Cell(4, 4)->OnDamageBy(Attacker(1));
    Cell(4, 4)->OnDamgeByItem(nullptr);
    EXPECT_EQ(Sounds("zk_sfx_ob_rope_2"), 2u);
    // The block is fetched while it is still roped, because the wind press is sent to the block
    // itself and its icon is read after the rope has gone. The four hits so far and now take the
    // rope 4, 3, 2, 1, 0.
    Block* block = Cell(4, 4)->connectedBlock();
    block->OnDamageByWindPress(Attacker(2));
    EXPECT_EQ(block->GetBlockCover(), nullptr) << "free from the last hit on";
    EXPECT_FALSE(block->icon()->enabled()) << "hidden during the last tick";
    EXPECT_EQ(Cell(4, 4)->currentState, TILE_SLOT_STATE::LOCK);
    EXPECT_EQ(CountedDown("oro"), 1) << "the display counts down at once";
    EXPECT_EQ(Remaining("oro"), 0);
    EXPECT_EQ(Sounds(BlockRope::HIT_SOUND), 4u);
    // 0.45 s is 27 frames and the 0.1 s below adds 6, so the tick must end between frames 27 and
    // 33. The 18 frames after that reach 51, or 0.85 s, which is past the 0.7 s lock.
    RunSeconds(0.45f);
    EXPECT_EQ(ComboChecks(4, 4), 0);
    EXPECT_FALSE(block->icon()->enabled());
    RunSeconds(0.1f);
    EXPECT_EQ(ComboChecks(4, 4), 1) << "when the tick ends";
    EXPECT_TRUE(block->icon()->enabled());
    RunSeconds(0.3f);
    EXPECT_EQ(Cell(4, 4)->currentState, TILE_SLOT_STATE::OPEN) << "locked for 0.7 s";
}

TEST_F(CoverTest, AnAcrylicCracksThenBreaksAndItsBlockMatchesWhenTheLastCrackEnds) {
    Play(ReadyLine(), "4_4_oac2", "oac_1/b1_99");
    auto* acrylic = dynamic_cast<BlockAcrylic*>(CoverAt(4, 4));
    ASSERT_NE(acrylic, nullptr);
    // The acrylic answers the opposite way to the rope: a match of its own block costs it nothing,
    // and a match beside it takes a hit point.
    Cell(4, 4)->OnMatching();
    EXPECT_EQ(acrylic->GetHP(), 2) << "a match of its own block leaves it as it is";
    Cell(4, 4)->OnMatchingAround();
    EXPECT_EQ(Sprite(acrylic), "oac1");
    EXPECT_EQ(Sounds("zk_sfx_ob_acryl_crack"), 1u);
    Cell(4, 4)->OnDamageBy(Attacker(1));
    EXPECT_EQ(CoverAt(4, 4), nullptr);
    EXPECT_EQ(CountedDown("oac"), 1);
    EXPECT_EQ(Sounds("zk_sfx_ob_acryl_remove"), 1u);
    // The line must still stand after 24 frames and be gone after 42, so the match is tied to the
    // end of the crack and not to the hit.
    RunSeconds(0.4f);
    EXPECT_EQ(CodeAt(5, 4), "b1") << Board();
    RunSeconds(0.3f);
    EXPECT_NE(CodeAt(5, 4), "b1") << Board();
}

TEST_F(CoverTest, ABubblePopsAtTheFirstHitAndLocksItsCellForHalfASecond) {
    Play(Put(Stripes(), 4, 4, "b1"), "4_4_obu", "obu_1/b1_99");
    auto* bubble = dynamic_cast<BlockBubble*>(CoverAt(4, 4));
    ASSERT_NE(bubble, nullptr);
    Block* block = Cell(4, 4)->connectedBlock();
    Cell(4, 4)->OnMatchingAround();
    EXPECT_EQ(CoverAt(4, 4), bubble) << "a match beside it does nothing";
    Cell(4, 4)->OnDamageBy(Attacker(1));
    EXPECT_EQ(CoverAt(4, 4), nullptr);
    EXPECT_EQ(CodeAt(4, 4), "b1") << "the block stays";
    EXPECT_EQ(block->currentDropState(), BLOCK_DROP_STATE::PAUSE);
    EXPECT_FALSE(block->icon()->enabled());
    // Reading the count before and after a single frame pins the delay: it is 0 in the frame of
    // the hit and 1 in the next.
    EXPECT_EQ(CountedDown("obu"), 0);
    Step(1);
    EXPECT_EQ(CountedDown("obu"), 1) << "counted, with the display, one frame later";
    EXPECT_EQ(Cell(4, 4)->currentState, TILE_SLOT_STATE::LOCK);
    // With the single step above this makes 37 frames, beyond the 30 of the half-second lock.
    RunSeconds(0.6f);
    EXPECT_TRUE(block->icon()->enabled());
    EXPECT_EQ(Cell(4, 4)->currentState, TILE_SLOT_STATE::OPEN);
    EXPECT_EQ(Sounds(BlockBubble::POP_SOUND), 1u);
}

TEST_F(CoverTest, MatchingTheBlockUnderARopeCostsTheRopeAHitPointAndKeepsTheBlock) {
    // Row 4: b1 at 3, roped b1 at 4; moving b1 up from (5, 3) into (5, 4) makes the line.
    Play(Put(Put(Stripes(), 4, 4, "b1"), 5, 3, "b1"), "4_4_oro2");
    // Swap returns only once the turn is complete, so the checks below read the board after the
    // match has been resolved. The rope starts at 2 and the one line costs it 1.
    ASSERT_TRUE(Swap(5, 3, 5, 4));
    EXPECT_EQ(Moves(), 19);
    ASSERT_NE(dynamic_cast<BlockRope*>(CoverAt(4, 4)), nullptr) << Board();
    EXPECT_EQ(CoverHP(4, 4), 1);
    EXPECT_EQ(CodeAt(4, 4), "b1") << "the roped block stays" << Board();
}

TEST_F(CoverTest, ALineOfFiveWithABubbleInItIsAPlainMatch) {
    auto rows = Put(Put(Put(Put(Stripes(), 2, 4, "b1"), 3, 4, "b1"), 5, 4, "b1"), 6, 4, "b1");
    // The b1 waits below the gap at (4, 4), which holds a b2. Swapping the two fills columns 2 to
    // 6 of row 4 with b1, the last of them under the bubble.
    rows = Put(Put(rows, 4, 3, "b1"), 4, 4, "b2");
    Play(rows, "6_4_obu", "obu_1/b1_99");
    ASSERT_TRUE(Swap(4, 3, 4, 4));
    RunSeconds(1.0f);
    ASSERT_TRUE(RunUntilTurnComplete());
    EXPECT_EQ(CountedDown("obu"), 1);
    // The whole dump is searched, so a UFO in any cell fails the test, not just one where the swap
    // was made.
    EXPECT_EQ(BoardDump::Board(*map).find("UFO"), std::string::npos) << "no UFO from it" << Board();
    EXPECT_EQ(CodeAt(6, 4), "b1") << "the bubbled block stays" << Board();
}

TEST_F(CoverTest, ABubbleFallsWithItsBlockShowingItsDropEffectAndLandsWithoutABounce) {
    // The cells (4, 3) and (6, 3) are empty: the columns above fall one row, a bubbled block in
    // column 4 and a plain one in column 6.
    LevelData level = boardtest::Record(Put(Put(Stripes(), 4, 3, "."), 6, 3, "."));
    level.block_cover_data = "4_4_obu";
    // Start is used in place of Play, which would run the first fill before the two blocks could
    // be picked up and watched while falling.
    Start(level);
    Block* bubbled = Cell(4, 4)->connectedBlock();
    Block* plain = Cell(6, 4)->connectedBlock();
    auto* bubble = dynamic_cast<BlockBubble*>(bubbled->GetBlockCover());
    ASSERT_NE(bubble, nullptr);
    scene.gameManager->CheckEmptySlotAndDrop();
    int bubbledBounces = 0, plainBounces = 0;
    // Runs until the turn is complete and no drop check is pending, and gives up after 300 frames,
    // or 5 seconds, so a board that never settles cannot hang the test.
    for (int i = 0;
         i < 300 && !(TurnCompleteController::Current()->IsTurnComplete() && !scene.drop->isCheckEnable());
         ++i) {
        Step();
        // The highest count seen in any frame is kept, so a bounce is noticed even if the counter
        // has gone back down by the end.
        bubbledBounces = std::max(bubbledBounces, bubbled->dropper->bounceCount());
        plainBounces = std::max(plainBounces, plain->dropper->bounceCount());
    }
    // Proves that the fall took place; without it, zero bounces could simply mean that the block
    // never moved.
    ASSERT_EQ(Cell(4, 3)->connectedBlock(), bubbled) << Board();
    EXPECT_EQ(bubbled->GetBlockCover(), bubble) << "the bubble moves with its block";
    EXPECT_NE(bubble->dropEffector(), nullptr) << "its drop effect stays on the block";
    EXPECT_EQ(bubbledBounces, 0);
    EXPECT_GT(plainBounces, 0) << "a plain block bounces";
    EXPECT_EQ(bubbled->gameObject()->transform().localPosition(), (engine::Vector3{4, 3, 0}));
    // Popping takes the drop effect away.
    Cell(4, 3)->OnDamageBy(Attacker(1));
    EXPECT_EQ(bubbled->GetBlockCover(), nullptr);
}

}  // namespace
}  // namespace obstacletest
