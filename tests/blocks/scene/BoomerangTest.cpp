// The boomerang: its choice of targets, its flight and hit, its goal "B_" + colour, and its
// creation by a square.
#include <set>

#include "SpecialFixture.h"
#include "blocks/special/BlockBoomerang.h"

namespace specialtest {
namespace {

class BoomerangTest : public SpecialFixture {};

TEST_F(BoomerangTest, InACollectLevelItAimsOnlyAtOpenGoalsAndTwoInFlightNeverShareATarget) {
    auto rows = Put(Stripes(), 4, 4, "B_b7");
    rows = Put(rows, 6, 4, "B_b7");
    rows = Put(rows, 6, 6, "B_b7");
    Play(rows, "b2_3");
    std::set<TileSlot*> targets;
    for (auto [c, r] : Cells{{4, 4}, {6, 4}, {6, 6}}) {
        auto* boomerang = At<BlockBoomerang>(c, r);
        boomerang->OnDamageBy(nullptr);
        TileSlot* target = boomerang->targetSlot();
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->code(), "b2");
        EXPECT_TRUE(target->connectedBlock()->WasBooTargeted());
        targets.insert(target);
        EXPECT_TRUE(Cell(c, r)->IsEmpty()) << "it leaves its cell when it flies";
    }
    EXPECT_EQ(targets.size(), 3u);
    for (TileSlot* t : targets) EXPECT_EQ(t->code(), "b2") << "not hit before the flight ends";
    RunSeconds(0.75);
    for (TileSlot* t : targets) EXPECT_NE(t->code(), "b2") << t->col() << "," << t->row();
    EXPECT_EQ(scene.drop->dropLockCount(), 0u);
}

TEST_F(BoomerangTest, WithNoOpenGoalLeftItFallsBackToTheDefaultOrder) {
    Play(Put(Stripes(), 4, 4, "B_b7"), "b2_3");
    scene.storage->collectGoals.Set("b2", 0);
    auto* boomerang = At<BlockBoomerang>(4, 4);
    boomerang->OnDamageBy(nullptr);
    ASSERT_NE(boomerang->targetSlot(), nullptr);
    EXPECT_NE(boomerang->targetSlot(), Cell(4, 4)) << "never its own cell";
}

// A paused block takes the cell below it while it hangs in place; the hit follows it there and
// never strikes the block that then took its old cell.
TEST_F(BoomerangTest, ATargetedBlockHangsOverAGapUntilTheHitAndIsTheOneHit) {
    auto rows = Put(Stripes(), 4, 4, "B_b7");
    rows = Put(rows, 6, 5, "b5");
    Play(rows, "b5_1");
    auto* boomerang = At<BlockBoomerang>(4, 4);
    boomerang->OnDamageBy(nullptr);
    ASSERT_EQ(boomerang->targetSlot(), Cell(6, 5));
    engine::WeakRef<Block> target(Cell(6, 5)->connectedBlock());
    engine::WeakRef<Block> above(Cell(6, 6)->connectedBlock());
    Cell(6, 4)->DestroyBlock();
    StartDrop();
    RunSeconds(0.5);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->gameObject()->transform().localPosition(), (engine::Vector3{6, 5, 0}))
        << "its fall is paused while it is aimed at";
    ExpectAt(0.5 + Until([&] { return !target; }, 30), 0.7, 2, "the aimed block is hit");
    EXPECT_EQ(Remaining("b5"), 0);
    EXPECT_TRUE(above) << "the block above it is not";
}

TEST_F(BoomerangTest, ItsGoalCountsAtOnceWhenItFliesFromItsCellAndTheDisplayWhenTheCopyLands) {
    auto rows = Put(Stripes(), 4, 4, "B_b3");
    rows = Put(rows, 1, 3, "B_b3");
    Play(rows);
    // No record can name "B_b3" as a goal yet; the state of a level that has it.
    scene.storage->goalBlocks.Set("B_b3", 2);
    scene.storage->collectGoals.Set("B_b3", 2);
    ASSERT_NE(At<BlockBoomerang>(4, 4), nullptr);
    At<BlockBoomerang>(4, 4)->OnDamageBy(nullptr);
    EXPECT_EQ(Remaining("B_b3"), 1) << "counted at once";
    EXPECT_EQ(CountedDown("B_b3"), 0) << "the display waits for the flight";
    RunSeconds(2.0);
    EXPECT_EQ(CountedDown("B_b3"), 1);
    // Fired at a given cell (by a combination, at its creation, or off a bring-down item's cell)
    // it counts nothing.
    auto* second = At<BlockBoomerang>(1, 3);
    ASSERT_NE(second, nullptr);
    second->Run(1, 3);
    EXPECT_EQ(Remaining("B_b3"), 1);
}

TEST_F(BoomerangTest, ASuperBoomerangStaysWhenHitButItsOwnerStillLaunchesIt) {
    Play(Put(Stripes(), 4, 4, "B_b7"));
    auto* boomerang = At<BlockBoomerang>(4, 4);
    boomerang->currentState = BLOCK_STATE::SUPER;
    Cell(4, 4)->OnDamageBy(static_cast<Block*>(nullptr));
    EXPECT_EQ(At<BlockBoomerang>(4, 4), boomerang);
    boomerang->Run();
    EXPECT_TRUE(Cell(4, 4)->IsEmpty());
    EXPECT_NE(boomerang->targetSlot(), nullptr);
}

TEST_F(BoomerangTest, ASquareMakesABoomerangThatSendsASecondOneAtOnceAndIsPlacedLater) {
    // Moving the b1 of (2, 0) left onto (1, 0) closes the square (0..1, 0..1).
    auto rows = Stripes();
    rows = Put(rows, 0, 0, "b1");
    rows = Put(rows, 0, 1, "b1");
    rows = Put(rows, 1, 1, "b1");
    rows = Put(rows, 1, 0, "b2");
    rows = Put(rows, 2, 0, "b1");
    rows = Put(rows, 2, 1, "b3");
    rows = Put(rows, 0, 2, "b3");
    rows = Put(rows, 1, 2, "b4");
    Play(rows);
    Swap(2, 0, 1, 0);
    EXPECT_GE(scene.drop->dropLockCount(), 1u) << "the second boomerang is in flight";
    EXPECT_EQ(At<BlockBoomerang>(1, 0), nullptr) << "not on the board before the board settles";
    ASSERT_GT(RunUntilHandOn(), -1);
    auto* boomerang = At<BlockBoomerang>(1, 0);
    ASSERT_NE(boomerang, nullptr) << "placed on the key cell";
    EXPECT_EQ(boomerang->Matching_Code(), "b1");
    EXPECT_EQ(boomerang->GetIconSprite(), "B_b1");
    EXPECT_EQ(scene.drop->dropLockCount(), 0u);
}

}  // namespace
}  // namespace specialtest
