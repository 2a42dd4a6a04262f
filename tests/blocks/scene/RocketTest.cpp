// The rocket: its waves, their timing and their end at a cushion, its SUPER state, its creation
// by a line of four and its placing on the board.
#include "SpecialFixture.h"
#include "blocks/special/BlockRocket.h"

namespace specialtest {
namespace {

class RocketTest : public SpecialFixture {};

struct WaveCase {
    const char* name;
    const char* code;
    int col, row;
    // Cells hit and the seconds after the launch at which each is hit.
    std::vector<std::pair<std::pair<int, int>, double>> hits;
};

void PrintTo(const WaveCase& k, std::ostream* os) {
    *os << k.name;
}

class RocketWaveTest : public SpecialFixture, public ::testing::WithParamInterface<WaveCase> {};

TEST_P(RocketWaveTest, WavesHitOneCellEveryIntervalOutwardAndNothingElse) {
    const WaveCase& k = GetParam();
    Play(Put(WoodBoard(), k.col, k.row, k.code));
    auto* rocket = At<BlockRocket>(k.col, k.row);
    ASSERT_NE(rocket, nullptr);
    rocket->OnDamageBy(nullptr);
    EXPECT_TRUE(Cell(k.col, k.row)->IsEmpty()) << "the rocket leaves its cell when it fires";
    // Each hit is seen as the wood losing a hit point.
    std::vector<double> at(k.hits.size(), -1);
    const double start = Now();
    for (int frame = 0; frame < 40; ++frame) {
        for (size_t i = 0; i < k.hits.size(); ++i)
            if (at[i] < 0 && Hits(k.hits[i].first.first, k.hits[i].first.second) == 1)
                at[i] = Now() - start;
        Step();
    }
    for (size_t i = 0; i < k.hits.size(); ++i)
        ExpectAt(at[i], k.hits[i].second, 1,
                 std::string(k.name) + " cell " + std::to_string(k.hits[i].first.first) + "," +
                     std::to_string(k.hits[i].first.second));
    int hitCells = 0;
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) hitCells += Hits(c, r) == 1 ? 1 : 0;
    EXPECT_EQ(hitCells, static_cast<int>(k.hits.size())) << k.name << ": only the line is hit";
    EXPECT_TRUE(rocket->IsReturnedPool) << "back in the pool once its waves are done";
}

INSTANTIATE_TEST_SUITE_P(Waves, RocketWaveTest,
                         ::testing::Values(WaveCase{"row rocket in column 4",
                                                    "R1_b7",
                                                    4,
                                                    3,
                                                    {{{5, 3}, 0.0},
                                                     {{3, 3}, 0.0},
                                                     {{6, 3}, 0.05},
                                                     {{2, 3}, 0.05},
                                                     {{7, 3}, 0.10},
                                                     {{1, 3}, 0.10},
                                                     {{8, 3}, 0.15},
                                                     {{0, 3}, 0.15}}},
                                           WaveCase{"column rocket in row 0",
                                                    "R0_b7",
                                                    5,
                                                    0,
                                                    {{{5, 1}, 0.0},
                                                     {{5, 2}, 0.05},
                                                     {{5, 3}, 0.10},
                                                     {{5, 4}, 0.15},
                                                     {{5, 5}, 0.20},
                                                     {{5, 6}, 0.25},
                                                     {{5, 7}, 0.30},
                                                     {{5, 8}, 0.35}}}),
                         [](const ::testing::TestParamInfo<WaveCase>& info) {
                             return info.param.col == 4 ? "Row" : "Column";
                         });

TEST_F(RocketTest, AnUncoveredCushionEndsItsWaveAfterItsOwnCell) {
    auto rows = Put(WoodBoard(), 4, 3, "R1_b7");
    rows = Put(rows, 6, 3, "ocu1");
    Play(rows);
    At<BlockRocket>(4, 3)->OnDamageBy(nullptr);
    RunSeconds(0.6);
    EXPECT_EQ(Hits(5, 3), 1);
    EXPECT_TRUE(Cell(6, 3)->IsEmpty()) << "the cushion itself is hit";
    EXPECT_EQ(Hits(7, 3), 0);
    EXPECT_EQ(Hits(8, 3), 0);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(Hits(c, 3), 1) << "the other wave runs to the edge: " << c;
}

TEST_F(RocketTest, ASuperRocketIgnoresHitsUntilTheWildWakeUp) {
    Play(Put(WoodBoard(), 4, 4, "R0_b7"));
    auto* rocket = At<BlockRocket>(4, 4);
    rocket->currentState = BLOCK_STATE::SUPER;
    Cell(4, 4)->OnDamageBy(static_cast<Block*>(nullptr));
    Cell(4, 4)->OnDamgeByItem(nullptr);
    RunSeconds(0.5);
    EXPECT_EQ(At<BlockRocket>(4, 4), rocket);
    EXPECT_EQ(Hits(4, 5), 0);
    rocket->OnDamageFromWild(nullptr);
    RunSeconds(0.5);
    EXPECT_TRUE(Cell(4, 4)->IsEmpty());
    EXPECT_EQ(Hits(4, 5), 1);
    EXPECT_EQ(Hits(4, 3), 1);
}

TEST_F(RocketTest, ARocketFiresOnceAndHoldsTheTurnUntilItsActionEffectEnds) {
    Play(Put(WoodBoard(), 4, 4, "R0_b7"));
    auto* rocket = At<BlockRocket>(4, 4);
    StartDrop();
    rocket->OnDamageBy(nullptr);
    rocket->OnDamageBy(nullptr);
    EXPECT_GE(scene.drop->dropLockCount(), 1u);
    const double handOn = RunUntilHandOn();
    // The action effect starts 0.05 s after the launch and runs 0.75 s.
    EXPECT_GE(handOn, 0.8 - 1e-4);
    EXPECT_EQ(scene.drop->dropLockCount(), 0u);
    EXPECT_EQ(Hits(4, 5), 1) << "a second hit does not fire it again";
}

TEST_F(RocketTest, DirectionFromAnExtendedCode) {
    Play(WoodBoard());
    auto* rocket = Make<BlockRocket>("R");
    rocket->SetDirection("R1_b2");
    EXPECT_EQ(rocket->GetDirection(), BLOCK_ROCKET_DIRECTION::ROW);
    rocket->SetDirection("R0_b2");
    EXPECT_EQ(rocket->GetDirection(), BLOCK_ROCKET_DIRECTION::COL);
    rocket->SetDirection("Rx_b2");
    EXPECT_EQ(rocket->GetDirection(), BLOCK_ROCKET_DIRECTION::COL) << "another character changes nothing";
    rocket->SetMatchingCode("b2");
    EXPECT_EQ(rocket->GetIconSprite(), "R0_b2");
}

// A line of four made by the player's swap: the rocket (a horizontal line makes a column rocket)
// fires its creation attack from the key cell at once and is put on that cell once the board has
// settled.
TEST_F(RocketTest, ALineOfFourMakesAColumnRocketThatFiresAtOnceAndIsPlacedWhenTheBoardSettles) {
    auto rows = WoodBoard();
    rows[8] = "b1 b1 b2 b1 ot3 ot3 ot3 ot3 ot3";
    rows[7] = ". . b1 . ot3 ot3 ot3 ot3 ot3";
    rows[6] = ". . . . ot3 ot3 ot3 ot3 ot3";
    // Row 0 is the match: b1 b1 (b2 under b1) b1; the rest of the board is wood.
    for (int r = 2; r <= 8; ++r)
        for (int c = 0; c < 4; ++c) rows = Put(rows, c, r, "ot3");
    rows = Put(rows, 0, 0, "b1");
    rows = Put(rows, 1, 0, "b1");
    rows = Put(rows, 2, 0, "b2");
    rows = Put(rows, 3, 0, "b1");
    rows = Put(rows, 2, 1, "b1");
    rows = Put(rows, 0, 1, "b3");
    rows = Put(rows, 1, 1, "b4");
    rows = Put(rows, 3, 1, "b4");
    // Keep a possible swap far away from the line: b2 b2 b3 over ... b2 at the top right.
    rows = Put(rows, 6, 8, "b2");
    rows = Put(rows, 7, 8, "b2");
    rows = Put(rows, 8, 8, "b3");
    rows = Put(rows, 8, 7, "b2");
    Play(rows);
    Swap(2, 1, 2, 0);
    // The creation attack has fired already: the column above the key cell is being hit, while
    // the rocket is not on the board yet.
    Step(1);
    EXPECT_TRUE(Cell(2, 1)->IsEmpty()) << "the block swapped down is hit first";
    EXPECT_EQ(At<BlockRocket>(2, 0), nullptr);
    Step(3);
    EXPECT_EQ(Hits(2, 2), 1);
    ASSERT_GT(RunUntilHandOn(), -1);
    auto* rocket = At<BlockRocket>(2, 0);
    ASSERT_NE(rocket, nullptr) << "placed on the key cell";
    EXPECT_EQ(rocket->GetDirection(), BLOCK_ROCKET_DIRECTION::COL);
    EXPECT_EQ(rocket->Matching_Code(), "b1");
    EXPECT_EQ(rocket->GetIconSprite(), "R0_b1");
    EXPECT_EQ(rocket->currentState, BLOCK_STATE::IDLE);
    for (int r = 2; r <= 8; ++r) EXPECT_EQ(Hits(2, r), 1) << "column of the key cell, row " << r;
    EXPECT_EQ(scene.drop->dropLockCount(), 0u);
    EXPECT_EQ(scene.drop->standbyCount(), 0u);
}

}  // namespace
}  // namespace specialtest
