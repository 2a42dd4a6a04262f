// The registry's neighbour queries, the factory's codes and weighted draw, and the random fill.
#include "BoardFixture.h"
#include "board/content/BlockCodeTable.h"
#include "board/model/BlockFactory.h"
#include "board/turn/RandomBlockPlaceController.h"

namespace boardtest {
namespace {

// Checks the services under the board by calling them directly, without playing a turn: slot
// lookups, block creation and pooling, the weighted draw, and the line and square checks behind
// the random fill. RegistryTest starts a level in SetUp, and its tests place the pieces they need
// by hand. RandomFillTest instead builds whole scenes in worlds of its own and inspects the
// finished boards, so there the seed has to be set before the level starts.
class RegistryTest : public BoardFixture {
protected:
    // The record lists no pieces, and the tests rely on that: one of them expects exactly one
    // activated block after its own single GetBlock call.
    void SetUp() override {
        BoardFixture::SetUp();
        Start(Record({}, "b1_10/b2_10/b3_10"));
    }
    // Turns slots into (column, row) pairs, so a failed comparison prints coordinates instead of
    // pointers. An entry may not be null, since each one is dereferenced.
    std::vector<std::pair<int, int>> Coords(const std::vector<TileSlot*>& cells) {
        std::vector<std::pair<int, int>> out;
        for (TileSlot* t : cells) out.emplace_back(t->col(), t->row());
        return out;
    }
    using P = std::vector<std::pair<int, int>>;
};

TEST_F(RegistryTest, LookupsStayOnTheBoardAndKeepTheirOrder) {
    EXPECT_EQ(map->getTileSlot(-1, 4), nullptr);
    EXPECT_EQ(map->getTileSlot(9, 0), nullptr);
    EXPECT_EQ(map->getTileSlot(0, 9), nullptr);
    ASSERT_NE(map->getTileSlot(8, 8), nullptr);
    // With nine rows to a column, slot (c, r) has index c * 9 + r, so index 9 is row 0 of column
    // 1.
    EXPECT_EQ(map->GetAllSlots()[9], Cell(1, 0)) << "registry order is column by column";

    // The order is left, below, above, right. Neighbours off the board are left out, not returned
    // as null: (0,0) has no left or lower one, which leaves (0,1) and (1,0).
    EXPECT_EQ(Coords(map->getTileSlot4Dir(Cell(0, 0))), (P{{0, 1}, {1, 0}}));
    EXPECT_EQ(Coords(map->getTileSlot4Dir(Cell(4, 4))), (P{{3, 4}, {4, 3}, {4, 5}, {5, 4}}));
    EXPECT_EQ(Coords(map->getAround8TileSlot(Cell(8, 8))), (P{{8, 7}, {7, 7}, {7, 8}}));
    std::vector<TileSlot*> square;
    EXPECT_EQ(Coords(map->GetRightUnderClockWiseTile(Cell(0, 0), square)), (P{{0, 0}, {1, 0}}));
    // The same vector is passed again and four cells are expected, not six, so nothing of the
    // previous call may remain in the result.
    EXPECT_EQ(Coords(map->GetRightUnderClockWiseTile(Cell(3, 5), square)),
              (P{{3, 5}, {4, 5}, {4, 4}, {3, 4}}));
    EXPECT_EQ(Coords(map->GetLeftTopClockWiseTile(Cell(3, 5), square)), (P{{3, 5}, {2, 5}, {2, 6}, {3, 6}}));
}

TEST_F(RegistryTest, FactoryMakesCodesAndFailsWithItsOwnError) {
    BlockFactory* factory = scene.blockFactory;
    Block* b = factory->GetBlock("b3");
    EXPECT_EQ(b->code(), "b3");
    EXPECT_EQ(b->Matching_Code(), "b3");
    EXPECT_NE(b->dropper, nullptr) << "a coloured block drops";
    EXPECT_EQ(factory->activatedBlocks().size(), 1u);
    for (const char* bad : {"zz9", "q", ""}) {
        try {
            factory->GetBlock(bad);
            ADD_FAILURE() << bad << " was made";
        } catch (const BlockCreationError& e) {
            EXPECT_STREQ(e.what(), "BlockFactory::GetBlock() 블럭 생성 실패") << bad;
        }
    }
    EXPECT_TRUE(factory->CanMake("R0_b3"));
    EXPECT_FALSE(factory->CanMake("20")) << "no step of play makes the piece \"20\": it has no template";
    // The block goes onto a cell first, so LevelFinish has to clear the cell as well as the
    // activated list. b is still read afterwards, which requires that it is pooled and not
    // destroyed.
    Cell(2, 2)->AddBlock(b);
    factory->LevelFinish();
    EXPECT_TRUE(factory->activatedBlocks().empty());
    EXPECT_TRUE(Cell(2, 2)->IsEmpty());
    EXPECT_TRUE(b->IsReturnedPool);
    EXPECT_EQ(b->col, -1);
}

TEST_F(RegistryTest, WeightedPickReachesAFirstEntryOfWeightZero) {
    const std::vector<BlockCodeAndCount> zeroFirst{{"b1", 0}, {"b2", 50}};
    // The picks fit this rule: take the first entry whose running total is at least the roll. Roll
    // 0 meets b1's total of 0; roll 1 passes it and stops at b2's 50. In the second table the
    // totals are 30, 60 and 100, so 30 still gives b1, 31 gives b2 and 99 gives b3.
    EXPECT_EQ(BlockFactory::PickByWeight(zeroFirst, 0), "b1");
    EXPECT_EQ(BlockFactory::PickByWeight(zeroFirst, 1), "b2");
    EXPECT_EQ(BlockFactory::PickByWeight(zeroFirst, 49), "b2");
    const std::vector<BlockCodeAndCount> three{{"b1", 30}, {"b2", 30}, {"b3", 40}};
    EXPECT_EQ(BlockFactory::PickByWeight(three, 30), "b1");
    EXPECT_EQ(BlockFactory::PickByWeight(three, 31), "b2");
    EXPECT_EQ(BlockFactory::PickByWeight(three, 99), "b3");
    EXPECT_EQ(BlockFactory::PickByWeight({}, 0), "");
}

TEST_F(RegistryTest, RandomPlacementRejectsLinesAndSquares) {
    BlockFactory* f = scene.blockFactory;
    auto put = [&](int c, int r, const char* code) { Cell(c, r)->AddBlock(f->GetBlock(code)); };
    RandomBlockPlaceController random(map, f);
    put(2, 4, "b1");
    put(3, 4, "b1");
    // The count includes the candidate itself: (2,4), (3,4) and (4,4) make 3. From (5,4) the empty
    // cell (4,4) breaks the run, so only the candidate remains.
    EXPECT_EQ(random.RowLineCheck(4, 4, "b1"), 3);
    EXPECT_EQ(random.RowLineCheck(5, 4, "b1"), 1);
    put(3, 6, "b2");
    put(4, 6, "b2");
    put(4, 5, "b2");
    EXPECT_TRUE(random.Is2By2Matching(Cell(3, 5), "b2")) << "completes the square above-right";
    EXPECT_FALSE(random.Is2By2Matching(Cell(3, 5), "b1"));
    put(0, 1, "b3");
    put(0, 3, "b3");
    EXPECT_EQ(random.ColLineCheck(0, 2, "b3"), 3) << "the candidate sits inside the line";
    // GetCode draws at random, so a single draw could miss b1 by luck; twenty make that unlikely.
    // At (4,4), b1 would complete the row with (2,4) and (3,4).
    for (int i = 0; i < 20; ++i) {
        const std::string code = random.GetCode(Cell(4, 4));
        EXPECT_NE(code, "b1");
    }
}

class RandomFillTest : public BoardFixture {};

TEST_F(RandomFillTest, AFullRandomBoardOpensWithoutMatchesForEverySeed) {
    std::vector<std::string> rows(9, "br br br br br br br br br");
    for (int seed : {1, 2, 3, 99}) {
        engine::World local(&clock);
        local.MakeCurrent();
        engine::Random::InitState(seed);
        BoardScene s = BoardScene::Build(Content());
        s.StartLevel(Record(rows, "b1_10/b2_10/b3_10/b4_10/b5_10"));
        MapDataManager* m = s.mapDataManager;
        auto code = [&](int c, int r) { return m->getTileSlot(c, r)->Matching_code(); };
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r) {
                // The bounds tests stand first because code() dereferences the slot, and
                // getTileSlot gives null off the board. A line is looked for from its left or
                // lower end and a square from its lower left cell, so the scan over all cells
                // misses none.
                const bool row3 = c + 2 < 9 && code(c, r) == code(c + 1, r) && code(c, r) == code(c + 2, r);
                const bool col3 = r + 2 < 9 && code(c, r) == code(c, r + 1) && code(c, r) == code(c, r + 2);
                const bool square = c + 1 < 9 && r + 1 < 9 && code(c, r) == code(c + 1, r) &&
                                    code(c, r) == code(c, r + 1) && code(c, r) == code(c + 1, r + 1);
                EXPECT_FALSE(row3 || col3 || square) << "seed " << seed << " at " << c << "," << r;
            }
        // Makes the fixture's world current again before local is destroyed at the end of the
        // pass.
        world.MakeCurrent();
    }
}

TEST_F(RandomFillTest, TheSameSeedGivesTheSameBoard) {
    std::vector<std::string> rows(9, "br br br br br br br br br");
    std::vector<std::vector<std::string>> boards;
    for (int run = 0; run < 2; ++run) {
        engine::World local(&clock);
        local.MakeCurrent();
        engine::Random::InitState(1234);
        BoardScene s = BoardScene::Build(Content());
        s.StartLevel(Record(rows, "b1_10/b2_10/b3_10/b4_10"));
        std::vector<std::string> codes;
        // Slots come in registry order, so entry i is the same cell in both lists and the final
        // comparison goes cell by cell.
        for (TileSlot* t : s.mapDataManager->GetAllSlots()) codes.push_back(t->code());
        boards.push_back(codes);
        world.MakeCurrent();
    }
    EXPECT_EQ(boards[0], boards[1]);
}

}  // namespace
}  // namespace boardtest
