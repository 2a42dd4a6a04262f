// Putting a standby special block on its cell once the board has settled, and what happens to
// whatever has come to stand on that cell meanwhile.
#include "SpecialFixture.h"
#include "blocks/special/BlockRocket.h"
#include "blocks/special/BlockTNT.h"
#include "blocks/special/BlockUFO.h"
#include "board/drops/DropController.h"
#include "board/model/BlockCover.h"

namespace specialtest {
namespace {

class PlacementTest : public SpecialFixture {
protected:
    // A standby column rocket of colour b7 for the cell (c, r): hidden, its ready effect playing
    // (queued with the drop step when `queue` is set).
    BlockRocket* Standby(int c, int r, bool queue = false) {
        auto* rocket = Make<BlockRocket>("R0_b7");
        rocket->gameObject()->SetActive(false);
        rocket->col = c;
        rocket->row = r;
        if (queue)
            scene.drop->AddPlaceReadySpecialBlock(rocket);
        else
            rocket->PlayPlaceReadyEffect();
        return rocket;
    }
    // Places it as the drop step does once the board has settled, and waits for the placing.
    void PlaceNow(SpecialBlock* block) {
        block->PlaceOnBoard();
        RunSeconds(0.52);
    }
};

// The digging TNT blasts its second blast when the new piece takes its cell and leaves the
// board; neither of its blasts reaches the new piece, and it is not left behind without a cell.
TEST_F(PlacementTest, APieceTakingTheCellOfADiggingTNTLetsTheTNTBlastFirst) {
    Play(Put(WoodBoard(), 4, 4, "T_b6"));
    auto* tnt = At<BlockTNT>(4, 4);
    tnt->OnDamageBy(nullptr);
    ASSERT_EQ(tnt->currentDiggingState(), TNT_DIGGING_STATE::DIGGING);
    BlockRocket* rocket = Standby(4, 4);
    PlaceNow(rocket);
    EXPECT_EQ(At<BlockRocket>(4, 4), rocket);
    EXPECT_EQ(tnt->currentDiggingState(), TNT_DIGGING_STATE::IDLE) << "its second blast has fired";
    StartDrop();
    ASSERT_GT(RunUntilHandOn(), -1);
    EXPECT_EQ(At<BlockRocket>(4, 4), rocket) << "the TNT's blasts do not take the new piece";
    EXPECT_EQ(rocket->currentState, BLOCK_STATE::IDLE);
    EXPECT_TRUE(tnt->IsReturnedPool) << "the TNT has left the board";
    EXPECT_EQ(Hits(4, 5), 2) << "both blasts hit around the cell";
    EXPECT_EQ(scene.drop->dropLockCount(), 0u);
}

TEST_F(PlacementTest, AnObstacleOnTheCellIsTakenOffWithoutAHitOrAGoal) {
    Play(WoodBoard(), "ot_5");
    BlockRocket* rocket = Standby(4, 4);
    PlaceNow(rocket);
    EXPECT_EQ(At<BlockRocket>(4, 4), rocket);
    EXPECT_EQ(Remaining("ot"), 5);
    EXPECT_EQ(Hits(4, 5), 0) << "nothing around it is hit";
    EXPECT_EQ(scene.drop->dropLockCount(), 0u);
}

TEST_F(PlacementTest, AnIdleTNTOnTheCellBlastsOnceAndLeaves) {
    Play(Put(WoodBoard(), 4, 4, "T_b6"));
    auto* tnt = At<BlockTNT>(4, 4);
    BlockRocket* rocket = Standby(4, 4);
    PlaceNow(rocket);
    EXPECT_EQ(At<BlockRocket>(4, 4), rocket);
    RunSeconds(0.3);
    EXPECT_TRUE(tnt->IsReturnedPool);
    EXPECT_EQ(tnt->currentDiggingState(), TNT_DIGGING_STATE::IDLE) << "it never digs";
    EXPECT_EQ(Hits(3, 3), 1);
}

// A piece that stays on the cell (here a block whose cover takes the hit) keeps it: the new
// piece fires from there instead of standing on an occupied cell.
TEST_F(PlacementTest, ACoveredBlockKeepsTheCellAndTheNewPieceFiresInstead) {
    Play(Put(Stripes(), 4, 4, "b6"), "b1_99", 0, "4_4_oac2");
    Block* covered = Cell(4, 4)->connectedBlock();
    ASSERT_NE(covered->GetBlockCover(), nullptr);
    BlockRocket* rocket = Standby(4, 4);
    PlaceNow(rocket);
    EXPECT_EQ(Cell(4, 4)->connectedBlock(), covered);
    RunSeconds(0.3);
    EXPECT_TRUE(rocket->IsReturnedPool) << "it fired and left";
    EXPECT_EQ(Cell(4, 2)->IsEmpty(), true) << "its column was cleared";
    RunSeconds(0.6);
    EXPECT_EQ(scene.drop->dropLockCount(), 0u);
}

TEST_F(PlacementTest, AUFOOnTheCellFiresInAColourOfItsOwnAndIsGoneAtOnce) {
    Play(Put(Stripes(), 4, 4, "UFO"));
    auto* ufo = At<BlockUFO>(4, 4);
    BlockRocket* rocket = Standby(4, 4);
    rocket->PlaceOnBoard();
    RunSeconds(0.52);
    EXPECT_EQ(At<BlockRocket>(4, 4), rocket);
    ASSERT_NE(ufo->currentFiring(), nullptr);
    EXPECT_EQ(ufo->Matching_Code(), "b1") << "drawn by the drop weights (none here: b1)";
    EXPECT_EQ(ufo->currentFiring()->lastCol, 4);
    EXPECT_EQ(ufo->currentFiring()->lastRow, 4);
    ASSERT_GT(Until([&] { return ufo->IsReturnedPool; }, 300), -1) << "back in the pool after its boom step";
    EXPECT_NE(rocket->getConnectedSlot(), nullptr) << "the UFO's hit does not take the new piece";
    EXPECT_FALSE(rocket->IsReturnedPool);
}

TEST_F(PlacementTest, ABringDownItemOnTheCellMakesAStandbyTNTBlastThereInstead) {
    Play(WoodBoard());
    Cell(4, 4)->DestroyBlock();
    Block* item = scene.blockFactory->GetBlock("brf");
    Cell(4, 4)->AddBlock(item);
    auto* tnt = Make<BlockTNT>("T_b6");
    tnt->gameObject()->SetActive(false);
    tnt->col = 4;
    tnt->row = 4;
    tnt->PlayPlaceReadyEffect();
    tnt->PlaceOnBoard();
    RunSeconds(1.0);
    EXPECT_EQ(Cell(4, 4)->connectedBlock(), item);
    EXPECT_TRUE(tnt->IsReturnedPool);
    EXPECT_EQ(Hits(4, 5), 1);
    EXPECT_EQ(scene.drop->dropLockCount(), 0u);
}

// The drop step places standby blocks in queue order and stops at one still busy with its
// creation attack: a rocket queued after a working UFO waits for the UFO's boom step.
TEST_F(PlacementTest, AStandbyBlockWaitsWhileOneQueuedBeforeItStillFires) {
    Play(Stripes());
    auto* ufo = Make<BlockUFO>("UFO");
    ufo->gameObject()->SetActive(false);
    ufo->col = 6;
    ufo->row = 3;
    ufo->SetMatchingCode("b2");
    ufo->OnCreateAttack();
    scene.drop->AddPlaceReadySpecialBlock(ufo);
    BlockRocket* rocket = Standby(4, 6, true);
    StartDrop();
    const double ufoDone = Until([&] { return !ufo->IsWorkingOnCreateAttack; }, 600);
    ASSERT_GT(ufoDone, 0.9);
    EXPECT_EQ(rocket->getConnectedSlot(), nullptr) << "not placed while the UFO still fires";
    ASSERT_GT(RunUntilHandOn(), -1);
    // Both stand on the board now (and fall like any piece into the gaps the UFO has made).
    EXPECT_NE(ufo->getConnectedSlot(), nullptr);
    EXPECT_EQ(ufo->currentState, BLOCK_STATE::IDLE);
    EXPECT_NE(rocket->getConnectedSlot(), nullptr);
    EXPECT_EQ(scene.drop->standbyCount(), 0u);
    EXPECT_EQ(scene.drop->dropLockCount(), 0u);
}

}  // namespace
}  // namespace specialtest
