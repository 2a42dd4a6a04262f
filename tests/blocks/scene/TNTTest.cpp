// The TNT: its two blasts around its cell, their timing, digging and falling between them, and
// what ignores or repeats a blast.
#include "SpecialFixture.h"
#include "blocks/special/BlockTNT.h"
#include "engine/render/SpriteRenderer.h"

namespace specialtest {
namespace {

// Fires a TNT and follows its two blasts: the first strikes the cells around it after 0.9 s, then
// it digs, and the second takes it off the board. On the wood board Hits and HitMap give the
// number of blasts a cell took, so 1 stands for the first and 2 for both. The second blast is
// reached by running the drop step with StartDrop or by calling the boom methods directly. The
// last test instead lets a swap create the TNT, whose creation blast must leave it idle.
class TNTTest : public SpecialFixture {};

TEST_F(TNTTest, FirstBlastHitsTheEightAroundAfterNineTenthsAndTheTNTDigsOnItsCell) {
    Play(Put(WoodBoard(), 4, 4, "T_b7"));
    auto* tnt = At<BlockTNT>(4, 4);
    tnt->OnDamageBy(nullptr);
    EXPECT_EQ(tnt->currentState, BLOCK_STATE::SUPER);
    EXPECT_EQ(tnt->currentDiggingState(), TNT_DIGGING_STATE::DIGGING);
    EXPECT_FALSE(tnt->icon()->enabled()) << "the icon is hidden by the first blast";
    EXPECT_FALSE(tnt->IsMatchingBlock()) << "a digging TNT is not matchable";
    EXPECT_EQ(Cell(4, 5)->currentState, TILE_SLOT_STATE::LOCK) << "the cells around lock at once";

    // ExpectAt allows one frame of rounding, so the hit has to come between 0.9 s and about 0.917
    // s.
    const double hit = Until([&] { return Hits(4, 5) == 1; }, 120);
    ExpectAt(hit, 0.9, 1, "first blast");
    // The rows run from row 8 down, so the ring of 1s lies in rows 5 to 3 of columns 3 to 5. The S
    // in its middle is the TNT, those at the top left are the coloured blocks.
    const std::vector<std::string> expected = {
        "S S S 0 0 0 0 0 0", "S S S 0 0 0 0 0 0", "0 0 0 0 0 0 0 0 0",
        "0 0 0 1 1 1 0 0 0", "0 0 0 1 S 1 0 0 0", "0 0 0 1 1 1 0 0 0",
        "0 0 0 0 0 0 0 0 0", "0 0 0 0 0 0 0 0 0", "0 0 0 0 0 0 0 0 0",
    };
    EXPECT_EQ(HitMap(), expected) << "the centre is not hit; the TNT stays";
    EXPECT_EQ(At<BlockTNT>(4, 4), tnt);

    // A hit while it digs does nothing.
    Cell(4, 4)->OnDamageBy(static_cast<Block*>(nullptr));
    EXPECT_EQ(tnt->currentDiggingState(), TNT_DIGGING_STATE::DIGGING);

    // No swap was made, so the drop step is started by hand; the second blast comes while it runs.
    StartDrop();
    const double handOn = RunUntilHandOn();
    ASSERT_GT(handOn, -1);
    EXPECT_TRUE(Cell(4, 4)->IsEmpty()) << "the second blast takes it off the board";
    for (int c = 3; c <= 5; ++c)
        for (int r = 3; r <= 5; ++r) {
            // The centre is left out because Hits returns 3 for an empty cell.
            if (c != 4 || r != 4) {
                EXPECT_EQ(Hits(c, r), 2) << c << "," << r;
            }
        }
    EXPECT_EQ(Hits(4, 6), 0);
    EXPECT_EQ(scene.drop->dropLockCount(), 0u);
}

TEST_F(TNTTest, AtACornerOnlyTheThreeCellsOnTheBoardAreHit) {
    Play(Put(WoodBoard(), 8, 8, "T_b7"));
    At<BlockTNT>(8, 8)->OnDamageBy(nullptr);
    RunSeconds(1.0);
    EXPECT_EQ(Hits(7, 8), 1);
    EXPECT_EQ(Hits(7, 7), 1);
    EXPECT_EQ(Hits(8, 7), 1);
    EXPECT_EQ(Hits(6, 8), 0);
    EXPECT_EQ(Hits(8, 6), 0);
}

TEST_F(TNTTest, ADiggingTNTFallsIntoTheGapAndBlastsAgainAroundItsNewCell) {
    std::vector<std::string> rows(9, ". . . . . . . . .");
    rows[8] = "b3 b4 b1 b3 b1 b4 . . .";  // row 0
    rows[7] = "b1 b1 b4 b4 b2 b3 . . .";  // row 1
    rows[6] = ". . . b3 b1 b4 . . .";     // row 2
    rows[5] = ". . . . b2 . . . .";       // row 3
    rows[4] = ". . . . T_b7 . . . .";     // row 4
    Play(rows);
    auto* tnt = At<BlockTNT>(4, 4);
    tnt->OnDamageBy(nullptr);
    // The first blast covers rows 3 to 5 of columns 3 to 5, where the b2 at (4, 3) is the one
    // piece besides the TNT; row 2 stays out of reach until the TNT has fallen a cell.
    RunSeconds(1.0);
    EXPECT_TRUE(Cell(4, 3)->IsEmpty()) << "the first blast opened the cell below";
    StartDrop();
    ASSERT_GT(Until([&] { return tnt->IsReturnedPool; }), -1);
    ASSERT_GT(RunUntilHandOn(), -1);
    const std::vector<std::string> expected = {
        ". . . . . . . . .", ". . . . . . . . .",       ". . . . . . . . .",
        ". . . . . . . . .", ". . . . . . . . .",       ". . . . . . . . .",
        ". . . . . . . . .", "b1 b1 b4 b4 b2 b3 . . .", "b3 b4 b1 b3 b1 b4 . . .",
    };
    EXPECT_EQ(Rows(), expected) << "fell to (4, 3); the second blast took row 2 of columns 3 to 5";
}

TEST_F(TNTTest, TheSecondBlastRunsOnce) {
    Play(Put(WoodBoard(), 4, 4, "T_b7"));
    auto* tnt = At<BlockTNT>(4, 4);
    tnt->OnDamageBy(nullptr);
    RunSeconds(1.0);
    // Both calls ask for the second blast, and the later one must find it already spent: 1 + 1 = 2
    // hits, where a third would remove the wood.
    tnt->ForceBoomWhenSuper();
    tnt->BoomDigging();
    RunSeconds(0.5);
    EXPECT_EQ(Hits(4, 5), 2);
    EXPECT_EQ(Hits(3, 3), 2);
}

TEST_F(TNTTest, AnLShapeMakesATNTThatBlastsOnceAtCreationAndIsPlaced) {
    // Moving the b1 of (3, 0) onto the b2 of (2, 0) joins row 0 (b1 b1 _) and column 2 (_ b1 b1).
    auto rows = WoodBoard();
    rows = Put(rows, 0, 0, "b1");
    rows = Put(rows, 1, 0, "b1");
    rows = Put(rows, 2, 0, "b2");
    rows = Put(rows, 3, 0, "b1");
    rows = Put(rows, 2, 1, "b1");
    rows = Put(rows, 2, 2, "b1");
    Play(rows);
    Swap(3, 0, 2, 0);
    ASSERT_GT(RunUntilHandOn(), -1);
    auto* tnt = At<BlockTNT>(2, 0);
    ASSERT_NE(tnt, nullptr) << "placed on the key cell";
    EXPECT_EQ(tnt->Matching_Code(), "b1");
    EXPECT_EQ(tnt->currentState, BLOCK_STATE::IDLE);
    EXPECT_EQ(tnt->currentDiggingState(), TNT_DIGGING_STATE::IDLE) << "the creation attack does not dig";
    // At least 1 and not exactly 1: (1, 1) and (3, 1) also border the matched cell (2, 1), so the
    // match can hit them too.
    EXPECT_GE(Hits(1, 1), 1) << "the creation blast hit around the key cell";
    EXPECT_GE(Hits(3, 1), 1);
    EXPECT_EQ(scene.drop->dropLockCount(), 0u);
}

}  // namespace
}  // namespace specialtest
