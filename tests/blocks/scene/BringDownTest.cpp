// The bring-down item: falling to the water, diving, holding the turn and the result, flying to
// its goal; hits that reach only its cover; a swap onto the water.
#include "ObstacleFixture.h"
#include "blocks/obstacles/BlockFlamingo.h"
#include "board/content/BoardDump.h"

namespace obstacletest {
namespace {

// Drops a bring-down item into the water at the foot of column 4, or swaps it there, and follows
// what comes after. Collecting lowers the remaining goal at once, while the drop lock, the
// displayed count and the level result are let go later, in that order. Tests on a level where the
// item is no goal show that it then just rests on the water, and that hits wear down its cover but
// not the item. FallingItem builds the level record, which a test may still change before Start.
class BringDownTest : public ObstacleFixture {
protected:
    // Column 4 below the item is empty down to the water at (4, 0).
    LevelData FallingItem(const std::string& goals) {
        // The item starts in row 3 and so falls three cells, through rows 2 and 1, to reach the
        // water in row 0.
        auto rows = Put(Put(Put(Put(Stripes(), 4, 3, "brf"), 4, 2, "."), 4, 1, "."), 4, 0, ".");
        LevelData level = boardtest::Record(rows, "", "", 20, goals);
        level.game_mode = GameDefine::BRING_DOWN_MODE;
        level.bringdown_max_count = 1;
        level.tile = "4_0_twa";
        return level;
    }
    std::string Board() const { return "\n" + BoardDump::Board(*map); }
};

TEST_F(BringDownTest, AnItemReachingTheWaterDivesHoldsTheTurnAndCountsDownWhenItsFlightLands) {
    Start(FallingItem("brf_1"));
    std::vector<CURRENT_LEVEL_RESULT> announced;
    // The listener is set before the drop begins, so a result announced too early would be
    // recorded and caught by the empty check below.
    scene.result->onResult = [&announced](CURRENT_LEVEL_RESULT r) { announced.push_back(r); };
    scene.gameManager->CheckEmptySlotAndDrop();
    // Steps frame by frame to stop at the very frame of collection, since the later waits are
    // measured from it. The limit of 600 frames turns an item that is never collected into a
    // failed check instead of an endless loop.
    int frames = 0;
    while (Remaining("brf") != 0 && frames++ < 600) Step();
    ASSERT_EQ(Remaining("brf"), 0) << "collected on the water" << Board();
    EXPECT_TRUE(Cell(4, 0)->IsEmpty()) << "its cell is freed at once";
    EXPECT_EQ(Cell(4, 0)->currentState, TILE_SLOT_STATE::LOCK);
    EXPECT_EQ(scene.drop->dropLockCount(), 1u) << "the dive holds the drop step";
    EXPECT_EQ(CountedDown("brf"), 0);
    EXPECT_EQ(Sounds(BlockFlamingo::DIVE_SOUND), 1u);
    // This wait and the next one place the end of the dive between 0.75 and 0.85 s after
    // collection.
    RunSeconds(0.75f);
    EXPECT_EQ(scene.drop->dropLockCount(), 1u);
    EXPECT_TRUE(scene.drop->isCheckEnable()) << "the drop step has not finished";
    RunSeconds(0.1f);
    EXPECT_EQ(scene.drop->dropLockCount(), 0u) << "released when the dive ends";
    EXPECT_GE(scene.result->CollectingCount(), 1u) << "the result waits for the flight";
    EXPECT_TRUE(announced.empty());
    RunSeconds(3.0f);
    EXPECT_EQ(CountedDown("brf"), 1);
    EXPECT_EQ(scene.result->CollectingCount(), 0u);
    // Comparing the whole list also proves that success is announced once and that no other result
    // comes with it.
    EXPECT_EQ(announced, std::vector<CURRENT_LEVEL_RESULT>{CURRENT_LEVEL_RESULT::SUCCESS});
}

TEST_F(BringDownTest, AnItemThatIsNoGoalStaysOnTheWaterWithoutABounce) {
    Start(FallingItem("b1_99"));
    FirstFill();
    auto* item = At<BlockFlamingo>(4, 0);
    ASSERT_NE(item, nullptr) << Board();
    // The exact position matters: an item still bouncing or falling would be off the cell's
    // centre.
    EXPECT_EQ(item->gameObject()->transform().localPosition(), (engine::Vector3{4, 0, 0}));
    EXPECT_EQ(item->currentDropState(), BLOCK_DROP_STATE::IDLE);
    RunSeconds(2.0f);
    EXPECT_EQ(At<BlockFlamingo>(4, 0), item) << "never collected";
}

TEST_F(BringDownTest, HitsReachOnlyTheCoverOfAnItem) {
    LevelData level = FallingItem("b1_99");
    // Replaces the falling layout with a full column 4, so both items stay in row 4 and can be hit
    // where they stand. The water tile of the record remains but is not reached.
    level.block_data = boardtest::BlockData(Put(Put(Stripes(), 4, 4, "brf"), 6, 4, "brf"));
    level.block_cover_data = "6_4_oro2";
    Start(level);
    FirstFill();
    // The rope of 2 is used up by the second and third hits, so the last one, the wind, meets an
    // uncovered item and still does not remove it.
    for (Hit hit : {Hit::MatchBeside, Hit::Special, Hit::Item, Hit::Wind}) {
        Apply(hit, 4, 4);
        Apply(hit, 6, 4);
    }
    EXPECT_NE(At<BlockFlamingo>(4, 4), nullptr) << "never hurt itself";
    auto* covered = At<BlockFlamingo>(6, 4);
    ASSERT_NE(covered, nullptr);
    EXPECT_EQ(covered->GetBlockCover(), nullptr) << "the rope took the special attack and the item";
    // With its cover gone, the item answers with the plain value from its spec data.
    EXPECT_TRUE(covered->CanBoomerangTarget() == covered->GetSpecData()->CanBoomerangTarget);
}

TEST_F(BringDownTest, ASwapThatMovesTheItemOntoTheWaterCollectsIt) {
    // Row 1 reads b2 brf b2 around column 4; swapping the item down with the b2 on the water
    // makes the line and puts the item on the water.
    auto rows = Put(Put(Put(Put(Stripes(), 3, 1, "b2"), 4, 1, "brf"), 5, 1, "b2"), 4, 0, "b2");
    LevelData level = boardtest::Record(rows, "", "", 20, "brf_1");
    level.game_mode = GameDefine::BRING_DOWN_MODE;
    level.bringdown_max_count = 1;
    level.tile = "4_0_twa";
    Start(level);
    FirstFill();
    ASSERT_NE(At<BlockFlamingo>(4, 1), nullptr) << Board();
    ASSERT_TRUE(Swap(4, 1, 4, 0));
    EXPECT_EQ(Remaining("brf"), 0) << Board();
    // The record grants 20 moves and the swap costs one, even though the line is made by the b2
    // and not by the item.
    EXPECT_EQ(Moves(), 19);
}

}  // namespace
}  // namespace obstacletest
