// The UFO: its targets, the timing of its lines, hit and boom step, its swap with a coloured
// block, and its immunity to hits.
#include "SpecialFixture.h"
#include "blocks/special/BlockRocket.h"
#include "blocks/special/BlockUFO.h"

namespace specialtest {
namespace {

class UFOTest : public SpecialFixture {};

TEST_F(UFOTest, TargetsAreHitTogetherAfterTheLastLineAndTheTurnIsHeldUntilTheBoomStep) {
    auto rows = Stripes();
    rows = Put(rows, 3, 8, "b5");
    rows = Put(rows, 8, 8, "b5");
    rows = Put(rows, 0, 0, "b5");
    rows = Put(rows, 4, 4, "UFO");
    Play(rows);
    auto* ufo = At<BlockUFO>(4, 4);
    ASSERT_NE(ufo, nullptr);
    StartDrop();
    ufo->SetMatchingCode("b5");
    ufo->Run();
    ASSERT_NE(ufo->currentFiring(), nullptr);
    ASSERT_EQ(ufo->currentFiring()->targetBlocks.size(), 3u);
    // Scan order: rows from the top, columns from the left.
    EXPECT_EQ(ufo->currentFiring()->targetBlocks[0].Get(), Cell(3, 8)->connectedBlock());
    EXPECT_EQ(ufo->currentFiring()->targetBlocks[1].Get(), Cell(8, 8)->connectedBlock());
    EXPECT_EQ(ufo->currentFiring()->targetBlocks[2].Get(), Cell(0, 0)->connectedBlock());

    const std::vector<double> emptied = EmptiedAfter({{3, 8}, {8, 8}, {0, 0}, {4, 4}}, 60);
    // The last line starts at 0.1 s and is done at 0.3 s; the hit comes 0.5 s later.
    for (size_t i = 0; i < 3; ++i) ExpectAt(emptied[i], 0.8, 3, "target " + std::to_string(i));
    ExpectAt(emptied[3], 0.8, 3, "the swapped UFO leaves its cell after the hit");
    EXPECT_GT(scene.drop->dropLockCount(), 0u) << "the boom step at 1.16 s has not come yet";
    const double released = Until([&] { return scene.drop->dropLockCount() == 0; }, 60);
    ExpectAt(1.0 + released, 1.16, 4, "boom step");
    ASSERT_GT(RunUntilHandOn(), -1);
    EXPECT_TRUE(ufo->IsReturnedPool);
}

TEST_F(UFOTest, ASwapWithAColouredBlockStrikesThatColourEverywhereAndTheUFOLeaves) {
    Play(Put(Stripes(), 4, 4, "UFO"));
    const std::string partner = Cell(5, 4)->code();
    int partners = 0;
    for (TileSlot* t : map->GetAllSlots()) partners += t->code() == partner ? 1 : 0;
    ASSERT_GT(partners, 3);
    Swap(4, 4, 5, 4);
    ASSERT_GT(RunUntilHandOn(), -1);
    for (TileSlot* t : map->GetAllSlots()) {
        EXPECT_NE(t->code(), partner) << t->col() << "," << t->row();
        EXPECT_EQ(dynamic_cast<BlockUFO*>(t->connectedBlock()), nullptr);
    }
    EXPECT_EQ(Moves(), 19);
    EXPECT_EQ(scene.drop->dropLockCount(), 0u);
}

TEST_F(UFOTest, HitsNeverFireAUFOAndACoveredBlockUnderAnUnmatchableCoverIsNoTarget) {
    auto rows = Put(Stripes(), 4, 4, "UFO");
    rows = Put(rows, 6, 2, "b6");
    rows = Put(rows, 2, 2, "b6");
    Play(rows, "b1_99", 0, "2_2_oac1");
    auto* ufo = At<BlockUFO>(4, 4);
    Cell(4, 4)->OnDamageBy(static_cast<Block*>(nullptr));
    Cell(4, 4)->OnDamgeByItem(nullptr);
    RunSeconds(0.2);
    EXPECT_EQ(At<BlockUFO>(4, 4), ufo);
    EXPECT_EQ(ufo->currentFiring(), nullptr);
    ufo->SetMatchingCode("b6");
    ufo->Run();
    ASSERT_EQ(ufo->currentFiring()->targetBlocks.size(), 1u);
    EXPECT_EQ(ufo->currentFiring()->targetBlocks[0].Get(), Cell(6, 2)->connectedBlock());
}

TEST_F(UFOTest, AFiringWithoutTargetsEndsAtOnce) {
    Play(Put(Stripes(), 4, 4, "UFO"));
    auto* ufo = At<BlockUFO>(4, 4);
    ufo->SetMatchingCode("b7");
    ufo->Run();
    EXPECT_EQ(scene.drop->dropLockCount(), 0u) << "the boom step released its lock at once";
    EXPECT_EQ(At<BlockUFO>(4, 4), ufo) << "no hit, so the UFO is not taken off";
}

// A target that goes back to the pool before the hit is skipped; the object it was, taken out
// again as another piece, is not struck in its new life.
TEST_F(UFOTest, ARecycledTargetIsNotHitInItsNextLife) {
    auto rows = Put(Stripes(), 4, 4, "UFO");
    rows = Put(rows, 6, 2, "b6");
    Play(rows);
    auto* ufo = At<BlockUFO>(4, 4);
    ufo->SetMatchingCode("b6");
    ufo->Run();
    Block* target = Cell(6, 2)->connectedBlock();
    Cell(6, 2)->DestroyBlock();
    Block* again = scene.blockFactory->GetBlock("b6");
    ASSERT_EQ(again, target) << "the pool hands the same object out again";
    Cell(6, 2)->AddBlock(again);
    RunSeconds(1.0);
    EXPECT_EQ(Cell(6, 2)->connectedBlock(), again);
    EXPECT_EQ(again->currentState, BLOCK_STATE::IDLE);
}

}  // namespace
}  // namespace specialtest
