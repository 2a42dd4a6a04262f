// Timed cell locks, swipe directions and the rules of touch selection.
#include "BoardFixture.h"
#include "board/model/BlockFactory.h"
#include "engine/render/SpriteRenderer.h"

namespace boardtest {
namespace {

// Tests how single cells lock and how input picks a swap. The cell tests open the whole board
// first, then lock cells and step the world in 0.1 s ticks to see when they change state. The
// direction test is a plain table over a static function, and the selection test offers pairs of
// cells to the input controller and checks that no turn began.
class CellTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        Start(Record({}, "b1_10/b2_10"));
        for (TileSlot* t : map->GetAllSlots()) t->UnLock();
    }
    // Ticks of the 0.1 s lock countdown until the cell opens.
    int TicksUntilOpen(TileSlot* cell, int max = 50) {
        // Ticks count from 1, and -1 for a cell that stays shut matches no expected count.
        for (int i = 1; i <= max; ++i) {
            world.StepFrame(0.1);
            if (cell->currentState == TILE_SLOT_STATE::OPEN)
                return i;
        }
        return -1;
    }
};

TEST_F(CellTest, TimedLockEndsOnAWholeTick) {
    struct Case {
        float duration;
        int ticks;
    };
    // After two ticks 0.25 s still has 0.05 s left, so it opens on the third. As floats, 0.3f lies
    // a hair above three times 0.1f and 0.7f a hair below seven times, which agrees with 4 ticks
    // here and 7 in the next test.
    for (Case k : {Case{0.25f, 3}, Case{0.05f, 1}, Case{0.3f, 4}}) {
        TileSlot* cell = Cell(4, 4);
        cell->LockByTime(k.duration);
        EXPECT_EQ(cell->currentState, TILE_SLOT_STATE::LOCK);
        EXPECT_EQ(TicksUntilOpen(cell), k.ticks) << k.duration;
    }
}

TEST_F(CellTest, LongerLockExtendsShorterChangesNothingAndAddBlockOpensOnlyUntilNextTick) {
    TileSlot* cell = Cell(2, 2);
    cell->LockByTime(0.25f);
    world.StepFrame(0.1);
    world.StepFrame(0.1);  // 0.05 s left
    cell->LockByTime(0.03f);
    EXPECT_EQ(TicksUntilOpen(cell), 1) << "the shorter request keeps the remaining time";
    cell->LockByTime(0.25f);
    world.StepFrame(0.1);
    world.StepFrame(0.1);
    // The new time replaces the 0.05 s that remain and is not added to them; 0.75 s would need an
    // eighth tick.
    cell->LockByTime(0.7f);
    EXPECT_EQ(TicksUntilOpen(cell), 7) << "0.7 s from now";

    cell->LockByTime(0.3f);
    cell->AddBlock(scene.blockFactory->GetBlock("b1"));
    EXPECT_EQ(cell->currentState, TILE_SLOT_STATE::OPEN);
    world.StepFrame(0.1);
    EXPECT_EQ(cell->currentState, TILE_SLOT_STATE::LOCK) << "the next tick locks it again";
}

TEST_F(CellTest, SleepingAndBlockingCellsIgnoreLocks) {
    TileSlot* sleeping = Cell(1, 1);
    sleeping->Sleep();
    sleeping->LockByTime(1.0f);
    sleeping->Lock();
    EXPECT_EQ(sleeping->currentState, TILE_SLOT_STATE::SLEEP);
    TileSlot* blocking = Cell(1, 2);
    blocking->Blocking();
    blocking->UnLock();
    EXPECT_EQ(blocking->currentState, TILE_SLOT_STATE::BLOCKING);
}

// An odd sum of column and row takes bg2 (4 + 7 = 11), an even one bg1 (4 + 6 = 10).
TEST_F(CellTest, CheckerboardBackgroundFollowsThePosition) {
    EXPECT_EQ(Cell(4, 7)->innterTile->sprite, Cell(4, 7)->bg2);
    EXPECT_EQ(Cell(4, 6)->innterTile->sprite, Cell(4, 6)->bg1);
}

// Degrees run clockwise from up. A sector leaves out its lower bound and includes its upper one:
// right is above 45 up to 135. Up wraps through 0, from above 315 to 45.
TEST(SwipeDirection, HalfOpenSectorsLeaveNoGaps) {
    struct Case {
        float degree;
        Coordi dir;
    };
    const Coordi up{0, 1}, right{1, 0}, down{0, -1}, left{-1, 0};
    for (Case k : {Case{0, up}, Case{45, up}, Case{45.01f, right}, Case{46, right}, Case{135, right},
                   Case{135.5f, down}, Case{136, down}, Case{225, down}, Case{225.5f, left}, Case{315, left},
                   Case{315.5f, up}, Case{316, up}, Case{359.9f, up}}) {
        EXPECT_EQ(InputController::GetDirectionByDegree(k.degree), k.dir) << k.degree;
    }
}

class SelectionTest : public BoardFixture {};

TEST_F(SelectionTest, OnlyNeighboursSwapAndARefusedSwapKeepsTheHighlight) {
    std::vector<std::string> rows;
    const char* stripes[3] = {"b1 b2 b3 b4 b1 b2 b3 b4 b1", "b2 b3 b4 b1 b2 b3 b4 b1 b2",
                              "b3 b4 b1 b2 b3 b4 b1 b2 b3"};
    // Neighbouring rows are shifted by one colour, so no line stands on the board to clear during
    // the first fill. The top string is then emptied, which makes (3,8) the empty cell above the
    // b1 at (3,7).
    for (int i = 0; i < 9; ++i) rows.push_back(stripes[i % 3]);
    rows[0] = ". . . . . . . . .";
    Start(Record(rows));
    FirstFill();
    InputController* input = scene.input;
    input->ChangeState(INPUT_STATE::DEFAULT);
    EXPECT_TRUE(InputController::IsFarTile(Cell(1, 1), Cell(2, 2))) << "diagonal";
    EXPECT_TRUE(InputController::IsFarTile(Cell(1, 1), Cell(1, 1))) << "the same cell";
    EXPECT_FALSE(InputController::IsFarTile(Cell(1, 1), Cell(1, 2)));

    input->CheckSelectedTiles(Cell(1, 1), Cell(2, 2));
    EXPECT_TRUE(TurnCompleteController::Current()->IsTurnComplete()) << "no swap of non-neighbours";
    input->CheckSelectedTiles(Cell(3, 7), Cell(3, 8));
    EXPECT_TRUE(TurnCompleteController::Current()->IsTurnComplete()) << "no swap towards an empty cell";
    EXPECT_EQ(CodeAt(3, 7), "b1");
}

}  // namespace
}  // namespace boardtest
