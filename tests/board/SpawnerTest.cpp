// Column spawners: fixed codes before weighted ones, one block at a time, and what happens when
// a code cannot be made.
#include "BoardFixture.h"
#include "board/drops/BlockSpawner.h"

namespace boardtest {
namespace {

class SpawnerTest : public BoardFixture {};

TEST_F(SpawnerTest, FixedCodesComeFirstInOrder) {
    LevelData level = Record({}, "b2_100", "0_8");
    level.drop_block_data = "b1/b3/b4/b5/b3/b4/b1/b5/b3";
    level.drop_rate = "b2_100";
    Start(level);
    FirstFill();
    // The first block spawned falls to the bottom, the next on top of it.
    EXPECT_EQ(CodeAt(0, 0), "b1");
    EXPECT_EQ(CodeAt(0, 1), "b3");
    EXPECT_EQ(CodeAt(0, 2), "b4");
    EXPECT_EQ(CodeAt(0, 8), "b3");
    EXPECT_TRUE(Cell(0, 8)->blockSpawner->defaultDropBlocks().empty());
    // The next code comes from the weighted table.
    EXPECT_EQ(Cell(0, 8)->blockSpawner->getCode(), "b2");
}

TEST_F(SpawnerTest, ASpawnerThatCannotMakeItsCodeStopsAfterTheFourthFailure) {
    // "20" is a valid level code, but no step of play makes that piece (it has no template):
    // every spawn fails.
    Start(Record({}, "20_100", "0_8"));
    BlockSpawner* spawner = Cell(0, 8)->blockSpawner;
    ASSERT_NE(spawner, nullptr);
    for (TileSlot* t : map->GetAllSlots()) t->UnLock();
    for (int i = 0; i < 3; ++i) {
        spawner->SpawnUpdate();
        EXPECT_FALSE(spawner->stoppedByErrors()) << i;
    }
    spawner->SpawnUpdate();
    EXPECT_TRUE(spawner->stoppedByErrors());
    EXPECT_EQ(spawner->exceptionCount(), 4);
    for (int i = 0; i < 10; ++i) spawner->SpawnUpdate();
    EXPECT_EQ(spawner->exceptionCount(), 4) << "no further attempt after the error was shown";
    EXPECT_TRUE(Cell(0, 8)->IsEmpty());
}

TEST_F(SpawnerTest, BringDownListenerGoesWithTheSpawner) {
    LevelData level = Record({}, "b1_10/b2_10", "0_8/1_8");
    level.game_mode = GameDefine::BRING_DOWN_MODE;
    level.goal_data = "brf_1";
    level.bringdown_max_count = 1;
    Start(level);
    Step();
    auto& signal = LogicDispatcher::Signals()->SIGNAL_START_CREATE_FLAMINGO;
    EXPECT_EQ(signal.SlotCount(), 2u);
    engine::DestroyImmediate(Cell(1, 8)->blockSpawner->gameObject());
    EXPECT_EQ(signal.SlotCount(), 1u);
    signal.Emit(1);
    BlockSpawner* remaining = Cell(0, 8)->blockSpawner;
    EXPECT_EQ(remaining->getCode().substr(0, 1), "b") << "column 1's signal does not reach column 0";
    signal.Emit(0);
    EXPECT_EQ(remaining->getCode(), "brf");
    engine::DestroyImmediate(remaining->gameObject());
    EXPECT_EQ(signal.SlotCount(), 0u);
}

}  // namespace
}  // namespace boardtest
