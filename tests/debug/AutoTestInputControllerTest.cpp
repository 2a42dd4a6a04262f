// The automatic player: which swap it picks on a board, and that the swap it plays runs as the
// player's swap does.
#include <set>
#include <utility>

#include "DebugFixture.h"
#include "board/model/Block.h"
#include "board/turn/InputController.h"

namespace debugtest {
namespace {

using Cell2 = std::pair<int, int>;

class AutoTestInputControllerTest : public DebugFixture {
protected:
    Cell2 Pos(const TileSlot* cell) const { return {cell->col(), cell->row()}; }
};

TEST_F(AutoTestInputControllerTest, BoardWithoutAMatchingSwapPlaysNothingAndLeavesTheTurnComplete) {
    Start(Record({}));
    std::vector<std::string> before;
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) before.push_back(CodeAt(c, r));
    ASSERT_TRUE(TurnCompleteController::Current()->IsTurnComplete());

    EXPECT_TRUE(player->Check());
    EXPECT_FALSE(player->playedSwap());
    for (int kind = AutoTestInputController::MIX; kind < AutoTestInputController::LENGTH; ++kind)
        EXPECT_TRUE(player->candidates(kind).empty()) << kind;
    EXPECT_TRUE(TurnCompleteController::Current()->IsTurnComplete());
    // Every trial swap was undone: each block is back on its cell.
    std::vector<std::string> after;
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) {
            after.push_back(CodeAt(c, r));
            EXPECT_EQ(Cell(c, r)->connectedBlock()->gameObject()->name(), Cell(c, r)->gameObject()->name());
        }
    EXPECT_EQ(after, before);
}

struct KindCase {
    const char* name;
    std::vector<Put> puts;
    int32_t kind;
    Cell2 owner;
    Cell2 partner;
    int32_t alsoPossible;  // a lesser kind that the board also offers (-1: none checked)
};

class PickTest : public AutoTestInputControllerTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(PickTest, PicksTheMostValuableKind) {
    const KindCase& c = GetParam();
    Start(Record(c.puts));
    player->Check();
    ASSERT_TRUE(player->playedSwap());
    EXPECT_EQ(player->playedKind(), c.kind);
    EXPECT_EQ(Pos(player->playedPair().owenr), c.owner);
    EXPECT_EQ(Pos(player->playedPair().sub), c.partner);
    for (int kind = AutoTestInputController::MIX; kind < c.kind; ++kind)
        EXPECT_TRUE(player->candidates(kind).empty()) << "kind " << kind << " has candidates";
    if (c.alsoPossible >= 0) {
        EXPECT_FALSE(player->candidates(c.alsoPossible).empty()) << "kind " << c.alsoPossible;
    }
    EXPECT_FALSE(TurnCompleteController::Current()->IsTurnComplete()) << "a played swap starts a turn";
}

// Patterns in b5 and b6 over the stripes (which never use those colours); rows count from 0 at
// the bottom.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PickTest,
    ::testing::Values(
        // A line of three (b5 into (2,0)) and two special blocks side by side: the specials.
        KindCase{"TwoSpecialsBeforeALineOfThree",
                 {{0, 0, "b5"}, {1, 0, "b5"}, {2, 1, "b5"}, {6, 6, "T_b6"}, {7, 6, "R1_b7"}},
                 AutoTestInputController::MIX,
                 {6, 6},
                 {7, 6},
                 AutoTestInputController::BASIC},
        // b5 from (5,4) into (4,4) makes three in the row and three in the column; b6 from (2,7)
        // into (2,8) would make a line of four.
        KindCase{"CrossOfThreeBeforeALineOfFour",
                 {{2, 4, "b5"},
                  {3, 4, "b5"},
                  {5, 4, "b5"},
                  {4, 5, "b5"},
                  {4, 6, "b5"},
                  {0, 8, "b6"},
                  {1, 8, "b6"},
                  {3, 8, "b6"},
                  {2, 7, "b6"}},
                 AutoTestInputController::TNT,
                 {4, 4},
                 {5, 4},
                 AutoTestInputController::ROCKET},
        // b5 from (3,3) into (3,2) closes a row of six.
        KindCase{"LineOfSix",
                 {{0, 2, "b5"}, {1, 2, "b5"}, {2, 2, "b5"}, {4, 2, "b5"}, {5, 2, "b5"}, {3, 3, "b5"}},
                 AutoTestInputController::WILD,
                 {3, 2},
                 {3, 3},
                 AutoTestInputController::BASIC},
        // b5 from (7,6) into (6,6) closes a 2 by 2 square and nothing else.
        KindCase{"SquareAlone",
                 {{5, 5, "b5"}, {6, 5, "b5"}, {5, 6, "b5"}, {7, 6, "b5"}},
                 AutoTestInputController::BOOMERANG,
                 {6, 6},
                 {7, 6},
                 AutoTestInputController::BASIC},
        // b5 from (6,7) into (6,6) closes the square and a row of three through the same cell:
        // the square is tested first.
        KindCase{"SquareWithALineOfThroughTheCell",
                 {{5, 5, "b5"}, {6, 5, "b5"}, {5, 6, "b5"}, {4, 6, "b5"}, {6, 7, "b5"}},
                 AutoTestInputController::BOOMERANG,
                 {6, 6},
                 {6, 7},
                 AutoTestInputController::BASIC},
        // The item to bring down makes no line, but b5 from (4,1) into (4,2) makes one.
        KindCase{"ItemMovedOutOfALine",
                 {{2, 2, "b5"}, {3, 2, "b5"}, {4, 2, "brf"}, {4, 1, "b5"}},
                 AutoTestInputController::OTHER,
                 {4, 2},
                 {4, 1},
                 -1},
        // A line of three elsewhere comes first: the other moves are not even looked for.
        KindCase{"LineOfThreeBeforeTheUfo",
                 {{4, 4, "UFO"}, {0, 0, "b5"}, {1, 0, "b5"}, {2, 1, "b5"}},
                 AutoTestInputController::BASIC,
                 {2, 0},
                 {2, 1},
                 -1}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST_F(AutoTestInputControllerTest, AUfoAloneIsOfferedWithEachOfItsNeighbours) {
    // The board combines a UFO with any coloured block: with nothing else on the board, each of
    // its four swaps is a move.
    Start(Record({{4, 4, "UFO"}}));
    player->Check();
    ASSERT_EQ(player->playedKind(), AutoTestInputController::OTHER);
    std::set<Cell2> partners;
    for (const MatchingEnableSlotData& pair : player->candidates(AutoTestInputController::OTHER)) {
        EXPECT_TRUE(Pos(pair.owenr) == Cell2(4, 4) || Pos(pair.sub) == Cell2(4, 4));
        partners.insert(Pos(pair.owenr) == Cell2(4, 4) ? Pos(pair.sub) : Pos(pair.owenr));
    }
    EXPECT_EQ(partners, (std::set<Cell2>{{3, 4}, {5, 4}, {4, 3}, {4, 5}}));
}

TEST_F(AutoTestInputControllerTest, PlayedSwapRunsAsThePlayersSwapAndSpendsAMove) {
    // A line of three in b5 and nothing better: the swap (2,1) with (2,0).
    Start(Record({{0, 0, "b5"}, {1, 0, "b5"}, {2, 1, "b5"}}));
    FirstFill();
    ASSERT_EQ(scene.storage->moveCount.Value(), 20);
    ASSERT_EQ(scene.input->CurrentState, INPUT_STATE::DEFAULT);

    player->Check();
    ASSERT_EQ(player->playedKind(), AutoTestInputController::BASIC);
    EXPECT_EQ(Pos(player->playedPair().owenr), Cell2(2, 0));
    ASSERT_TRUE(RunUntilTurnComplete());
    EXPECT_EQ(scene.storage->moveCount.Value(), 19);
    // The three b5 are gone; with no spawners the stripes above fell down by one.
    for (int c = 0; c < 3; ++c) {
        EXPECT_NE(CodeAt(c, 0), "b5") << c;
        EXPECT_EQ(CodeAt(c, 8), ".") << c;
    }
}

TEST_F(AutoTestInputControllerTest, TwoSpecialsSwappedTogetherCombineInOneMove) {
    Start(Record({{0, 0, "b5"}, {1, 0, "b5"}, {2, 1, "b5"}, {6, 6, "T_b6"}, {7, 6, "R1_b7"}}));
    FirstFill();
    player->Check();
    ASSERT_EQ(player->playedKind(), AutoTestInputController::MIX);
    ASSERT_TRUE(RunUntilTurnComplete());
    EXPECT_EQ(scene.storage->moveCount.Value(), 19);
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) {
            const std::string code = CodeAt(c, r);
            EXPECT_TRUE(code != "T" && code != "R") << "a special is left at " << c << "," << r;
        }
}

TEST_F(AutoTestInputControllerTest, TwoSpecialsUnderACoverAreNoCombination) {
    // The board combines no special under a cover, so the pair with the bubble is only a swap
    // like any other (which makes no line here), and the line of three is played.
    LevelData level = Record({{0, 0, "b5"}, {1, 0, "b5"}, {2, 1, "b5"}, {6, 6, "T_b6"}, {7, 6, "R1_b7"}});
    level.block_cover_data = "7_6_obu";
    Start(level);
    FirstFill();
    ASSERT_NE(Cell(7, 6)->connectedBlock()->GetBlockCover(), nullptr);
    player->Check();
    EXPECT_TRUE(player->candidates(AutoTestInputController::MIX).empty());
    ASSERT_EQ(player->playedKind(), AutoTestInputController::BASIC);
    ASSERT_TRUE(RunUntilTurnComplete());
    EXPECT_EQ(scene.storage->moveCount.Value(), 19);
}

TEST_F(AutoTestInputControllerTest, ASwapTheBoardRefusedIsNotPlayedAgainUntilTheBoardChanges) {
    // Two lines of three on offer. One of the b5 that would stay in place is owned by an effect
    // (SUPER), which the board's matching rule refuses and the player's line count does not see.
    Start(Record({{0, 0, "b5"}, {1, 0, "b5"}, {2, 1, "b5"}, {6, 6, "b6"}, {7, 6, "b6"}, {8, 7, "b6"}}));
    FirstFill();
    Cell(0, 0)->connectedBlock()->currentState = BLOCK_STATE::SUPER;
    Cell(6, 6)->connectedBlock()->currentState = BLOCK_STATE::SUPER;

    std::set<std::pair<Cell2, Cell2>> played;
    for (int turn = 0; turn < 2; ++turn) {
        player->Check();
        ASSERT_TRUE(player->playedSwap()) << turn;
        played.insert({Pos(player->playedPair().owenr), Pos(player->playedPair().sub)});
        ASSERT_TRUE(RunUntilTurnComplete()) << turn;
        EXPECT_EQ(scene.storage->moveCount.Value(), 20) << "the board refused the swap";
    }
    EXPECT_EQ(played.size(), 2u) << "the refused swap was played again";
    player->Check();
    EXPECT_FALSE(player->playedSwap()) << "only refused swaps were left";
    EXPECT_TRUE(TurnCompleteController::Current()->IsTurnComplete());

    // The board changes (a cell gets another block): the refused swaps are worth a new try.
    Cell(0, 0)->connectedBlock()->currentState = BLOCK_STATE::IDLE;
    Cell(6, 6)->connectedBlock()->currentState = BLOCK_STATE::IDLE;
    AutoTestInputController::SwapData(Cell(4, 4), Cell(5, 4));
    player->Check();
    ASSERT_TRUE(player->playedSwap());
    ASSERT_TRUE(RunUntilTurnComplete());
    EXPECT_EQ(scene.storage->moveCount.Value(), 19);
}

TEST_F(AutoTestInputControllerTest, EqualCandidatesArePickedAtRandomAndRepeatForASeed) {
    // Three separate lines of three, each offered by one swap (and nothing better).
    const LevelData level = Record({{0, 0, "b5"},
                                    {1, 0, "b5"},
                                    {2, 1, "b5"},  //
                                    {6, 0, "b6"},
                                    {7, 0, "b6"},
                                    {8, 1, "b6"},  //
                                    {0, 6, "b7"},
                                    {1, 6, "b7"},
                                    {2, 7, "b7"}});
    std::set<Cell2> picked;
    Cell2 firstOfSeed1{-1, -1};
    for (int seed = 1; seed <= 12; ++seed) {
        VexaFramework::TimeManager::RemoveAll();
        engine::World other{&clock};
        other.MakeCurrent();
        Start(level);
        engine::Random::InitState(seed == 12 ? 1 : seed);
        player->Check();
        ASSERT_EQ(player->playedKind(), AutoTestInputController::BASIC);
        const auto& list = player->candidates(AutoTestInputController::BASIC);
        ASSERT_EQ(list.size(), 3u);
        const Cell2 owner = Pos(player->playedPair().owenr);
        if (seed == 1)
            firstOfSeed1 = owner;
        if (seed == 12) {
            EXPECT_EQ(owner, firstOfSeed1) << "the same seed picks the same swap";
        }
        picked.insert(owner);
        world.MakeCurrent();
    }
    EXPECT_EQ(picked.size(), 3u) << "every one of the equal candidates is picked for some seed";
}

}  // namespace
}  // namespace debugtest
