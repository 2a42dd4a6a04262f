// Two special blocks swapped into each other, played through the real turn on a board of wood:
// each cell shows how often it was hit once the drop step has handed the turn on.
#include <numeric>

#include "SpecialFixture.h"
#include "blocks/special/BlockBoomerang.h"
#include "blocks/special/BlockRocket.h"
#include "blocks/special/BlockTNT.h"
#include "blocks/special/BlockUFO.h"
#include "blocks/special/BlockUFO_Boomerang.h"
#include "blocks/special/BlockUFO_Rocket.h"
#include "blocks/special/BlockUFO_TNT.h"
#include "board/effects/Effector.h"
#include "board/effects/MixBlockChangeIcons.h"
#include "engine/render/SpriteRenderer.h"

namespace specialtest {
namespace {

// Swaps two special pieces into each other and checks what the pair does to the board. The
// parameterised cases compare a full map of hits after the turn, while the CombinationTest cases
// stop partway to check delays, locks, the merge effect and the pieces a UFO creates. The usual
// path is to write the pieces over wood or stripes, play, swap, wait for a moment inside the turn
// if needed, then run until the turn is handed on. Maps and totals are read only after that, when
// no flight or blast is pending.
struct AreaCase {
    const char* name;
    const char* moved;  // the piece the player moves from `from` onto `to`
    const char* other;
    std::pair<int, int> from, to;
    std::vector<std::string> hits;  // the board afterwards, rows 8 to 0
};

// GoogleTest finds this by its name and prints a failing case through it, instead of dumping the
// bytes of the struct.
void PrintTo(const AreaCase& k, std::ostream* os) {
    *os << k.name;
}

class CombinationAreaTest : public SpecialFixture, public ::testing::WithParamInterface<AreaCase> {};

// Test names may hold only letters, digits and underscores, which the descriptive case names
// break, so names are taken by index. This list must keep the order and the length of the cases
// below: a new case needs its name here at the same position.
std::string AreaName(const ::testing::TestParamInfo<AreaCase>& info) {
    static const char* const names[] = {"RocketRocket", "RocketRocketAtEdge", "TNTTNT", "RocketOntoTNT",
                                        "TNTOntoRocket"};
    return names[info.index];
}

TEST_P(CombinationAreaTest, TheCombinationHitsItsArea) {
    const AreaCase& k = GetParam();
    // Both pieces replace wood, so their two cells carry no hits of their own and the expected
    // maps show them as "." throughout.
    auto rows = Put(WoodBoard(), k.from.first, k.from.second, k.moved);
    rows = Put(rows, k.to.first, k.to.second, k.other);
    Play(rows);
    Swap(k.from.first, k.from.second, k.to.first, k.to.second);
    EXPECT_EQ(Moves(), 19);
    // A turn that never ends gives -1 and stops the test here, before a half-finished map is
    // compared.
    ASSERT_GT(RunUntilHandOn(), -1) << k.name;
    EXPECT_EQ(HitMap(), k.hits) << k.name;
    EXPECT_EQ(scene.drop->dropLockCount(), 0u) << k.name;
}

// The first string is row 8, the top. Two rockets make a cross whatever their own directions: the
// edge case swaps two R1 and still sweeps row and column. For two TNTs, each of the two blasts
// hits the inner eight twice and the outer ring once, so the ring shows 2 and the inner cells,
// after 4 hits, show ".". In the TNT and rocket cases a cell lying in both a swept row and a swept
// column still counts 1, not 2.
INSTANTIATE_TEST_SUITE_P(
    Pairs, CombinationAreaTest,
    ::testing::Values(AreaCase{"rocket and rocket: a cross through the moved piece's cell",
                               "R1_b7",
                               "R0_b7",
                               {3, 4},
                               {4, 4},
                               {
                                   "S S S 0 1 0 0 0 0",
                                   "S S S 0 1 0 0 0 0",
                                   "0 0 0 0 1 0 0 0 0",
                                   "0 0 0 0 1 0 0 0 0",
                                   "1 1 1 . . 1 1 1 1",
                                   "0 0 0 0 1 0 0 0 0",
                                   "0 0 0 0 1 0 0 0 0",
                                   "0 0 0 0 1 0 0 0 0",
                                   "0 0 0 0 1 0 0 0 0",
                               }},
                      AreaCase{"rocket and rocket at the edge column: no wave beyond the edge",
                               "R1_b7",
                               "R1_b7",
                               {8, 3},
                               {8, 2},
                               {
                                   "S S S 0 0 0 0 0 1",
                                   "S S S 0 0 0 0 0 1",
                                   "0 0 0 0 0 0 0 0 1",
                                   "0 0 0 0 0 0 0 0 1",
                                   "0 0 0 0 0 0 0 0 1",
                                   "0 0 0 0 0 0 0 0 .",
                                   "1 1 1 1 1 1 1 1 .",
                                   "0 0 0 0 0 0 0 0 1",
                                   "0 0 0 0 0 0 0 0 1",
                               }},
                      AreaCase{"TNT and TNT: the eight next to it twice and the ring beyond once, "
                               "at both blasts",
                               "T_b7",
                               "T_b7",
                               {3, 4},
                               {4, 4},
                               {
                                   "S S S 0 0 0 0 0 0",
                                   "S S S 0 0 0 0 0 0",
                                   "0 0 2 2 2 2 2 0 0",
                                   "0 0 2 . . . 2 0 0",
                                   "0 0 2 . . . 2 0 0",
                                   "0 0 2 . . . 2 0 0",
                                   "0 0 2 2 2 2 2 0 0",
                                   "0 0 0 0 0 0 0 0 0",
                                   "0 0 0 0 0 0 0 0 0",
                               }},
                      AreaCase{"TNT and rocket: three rows and three columns",
                               "R0_b7",
                               "T_b7",
                               {3, 4},
                               {4, 4},
                               {
                                   "S S S 1 1 1 0 0 0",
                                   "S S S 1 1 1 0 0 0",
                                   "0 0 0 1 1 1 0 0 0",
                                   "1 1 1 1 1 1 1 1 1",
                                   "1 1 1 . . 1 1 1 1",
                                   "1 1 1 1 1 1 1 1 1",
                                   "0 0 0 1 1 1 0 0 0",
                                   "0 0 0 1 1 1 0 0 0",
                                   "0 0 0 1 1 1 0 0 0",
                               }},
                      AreaCase{"TNT and rocket swapped the other way round",
                               "T_b7",
                               "R1_b7",
                               {3, 4},
                               {4, 4},
                               {
                                   "S S S 1 1 1 0 0 0",
                                   "S S S 1 1 1 0 0 0",
                                   "0 0 0 1 1 1 0 0 0",
                                   "1 1 1 1 1 1 1 1 1",
                                   "1 1 1 . . 1 1 1 1",
                                   "1 1 1 1 1 1 1 1 1",
                                   "0 0 0 1 1 1 0 0 0",
                                   "0 0 0 1 1 1 0 0 0",
                                   "0 0 0 1 1 1 0 0 0",
                               }}),
    AreaName);

class CombinationTest : public SpecialFixture {
protected:
    // Adds up the hits on the 73 wood cells: 81 less the six corner cells (columns 0 to 2, rows 7
    // and 8) and less (3, 4) and (4, 4). A test using this must therefore put its two pieces on
    // exactly those two cells.
    int WoodHitsInTotal() const {
        int total = 0;
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r)
                if ((c > 2 || r < 7) && !(c == 3 && r == 4) && !(c == 4 && r == 4))
                    total += Hits(c, r);
        return total;
    }
    // Looks at the same cells as the total. Used together they tell spread from overlap: three
    // hits on three cells, or three hits on fewer.
    int CellsHit(int times) const {
        int n = 0;
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r)
                if ((c > 2 || r < 7) && !(c == 3 && r == 4) && !(c == 4 && r == 4))
                    n += Hits(c, r) == times ? 1 : 0;
        return n;
    }
};

TEST_F(CombinationTest, RocketAndRocketRunsAfterItsMergeDelay) {
    auto rows = Put(WoodBoard(), 3, 4, "R1_b7");
    rows = Put(rows, 4, 4, "R0_b7");
    Play(rows);
    Swap(3, 4, 4, 4);
    EXPECT_EQ(Cell(3, 4)->currentState, TILE_SLOT_STATE::LOCK);
    // Watches the cell just above the centre, one of the first the cross reaches, so the time
    // measured is the merge delay and hardly any travel.
    const double first = Until([&] { return Hits(4, 5) == 1; }, 120);
    ExpectAt(first, 0.717, 2, "the cross starts with the merge delay");
    // Brings the clock to 1.4 s after the swap, 0.1 s before the locks are due to end: 0.717 s
    // already passed plus 0.683 s more.
    RunSeconds(1.5 - first - 0.1);
    EXPECT_EQ(Cell(3, 4)->currentState, TILE_SLOT_STATE::LOCK) << "both cells stay locked for 1.5 s";
}

// The merge effect stands on the other cell, is named by the side the other block came from and
// shows the two pieces.
TEST_F(CombinationTest, TheMergeEffectShowsBothPiecesOnTheOtherCell) {
    auto rows = Put(WoodBoard(), 3, 4, "R1_b7");
    rows = Put(rows, 4, 4, "R0_b7");
    Play(rows);
    Swap(3, 4, 4, 4);
    engine::Transform& cell = Cell(4, 4)->gameObject()->transform();
    Effector* merge = nullptr;
    // The effect is looked up by the start of its trigger, because the last letter depends on the
    // side and is checked separately. Other effects on the cell are passed over.
    for (int i = 0; i < cell.childCount(); ++i)
        if (auto* fx = cell.GetChild(i)->gameObject()->GetComponent<Effector>())
            if (fx->currentTrigger.rfind("Block_RxR_", 0) == 0)
                merge = fx;
    ASSERT_NE(merge, nullptr);
    EXPECT_EQ(merge->currentTrigger, "Block_RxR_R") << "the moved block went right";
    // One unit left of (4, 4), towards the cell the moved piece came from.
    EXPECT_EQ(merge->gameObject()->transform().localPosition(), (engine::Vector3{-1, 0, 0}));
    auto* icons = merge->gameObject()->GetComponent<MixBlockChangeIcons>();
    ASSERT_NE(icons, nullptr);
    ASSERT_FALSE(icons->block1Icons.empty());
    // The first icon set shows the moved piece and the second the piece it was moved onto.
    EXPECT_EQ(icons->block1Icons[0]->sprite, "R1_b7");
    EXPECT_EQ(icons->block2Icons[0]->sprite, "R0_b7");
}

TEST_F(CombinationTest, TwoBoomerangsSendThreeBoomerangsToThreeDifferentTargets) {
    auto rows = Put(WoodBoard(), 3, 4, "B_b7");
    rows = Put(rows, 4, 4, "B_b7");
    // Wood is made the goal so that the boomerangs aim at it, and 99 is far more than three hits
    // can collect, so the goal stays open for the whole turn.
    Play(rows, "ot_99");
    Swap(3, 4, 4, 4);
    ASSERT_GT(RunUntilHandOn(), -1);
    // Three cells with one hit each and a total of three leave no room for a shared target or a
    // stray hit.
    EXPECT_EQ(CellsHit(1), 3);
    EXPECT_EQ(WoodHitsInTotal(), 3);
    EXPECT_TRUE(Cell(4, 4)->IsEmpty()) << "the piece is gone after the third launch";
}

TEST_F(CombinationTest, RocketAndBoomerangSweepTheRocketsLineAndSendThreeBoomerangs) {
    auto rows = Put(WoodBoard(), 3, 4, "R0_b7");
    rows = Put(rows, 4, 4, "B_b7");
    Play(rows, "ot_99");
    Swap(3, 4, 4, 4);
    ASSERT_GT(RunUntilHandOn(), -1);
    for (int r = 0; r < 9; ++r)
        if (r != 4) {
            // At least one and not exactly one, because a boomerang may pick a wood in this column
            // as well.
            EXPECT_GE(Hits(4, r), 1) << "column of the source rocket, row " << r;
        }
    // The sweep hits the eight rows of column 4 other than the piece's own, and each boomerang
    // adds one, which gives 11 wherever they land.
    EXPECT_EQ(WoodHitsInTotal(), 8 + 3);
}

TEST_F(CombinationTest, TNTAndBoomerangLeaveATNTThatBlastsTwiceWhereThePieceStood) {
    auto rows = Put(WoodBoard(), 3, 4, "T_b6");
    rows = Put(rows, 4, 4, "B_b7");
    Play(rows, "ot_99");
    Swap(3, 4, 4, 4);
    ASSERT_GT(RunUntilHandOn(), -1);
    // Three boomerangs, and two blasts of the eight around (4, 4), of which (3, 4) is empty.
    EXPECT_EQ(WoodHitsInTotal(), 3 + 7 + 7);
    // These are the seven wood neighbours of (4, 4). Two blasts give each 2 hits; a boomerang
    // landing there can make it more, so only the total above is exact.
    for (auto [c, r] : Cells{{3, 3}, {4, 3}, {5, 3}, {5, 4}, {3, 5}, {4, 5}, {5, 5}})
        EXPECT_GE(Hits(c, r), 2) << c << "," << r;
    EXPECT_TRUE(Cell(4, 4)->IsEmpty());
}

TEST_F(CombinationTest, UFOAndUFOHitEveryCellRingByRingAfterTheBuildUp) {
    auto rows = Put(WoodBoard(), 3, 4, "UFO");
    rows = Put(rows, 4, 4, "UFO");
    Play(rows);
    Swap(3, 4, 4, 4);
    // Merge delay, build-up, then the ring of squared distance 4 (two cells away).
    const double atRing4 = Until([&] { return Hits(4, 6) == 1; }, 400);
    // Rings go by squared distance from (4, 4): (4, 6) is two cells away, 2 x 2 = 4, and (4, 8) is
    // four away, 4 x 4 = 16. The nearer one being hit while the farther is not shows the rings go
    // outwards.
    EXPECT_EQ(Hits(4, 8), 0) << "the ring of distance 16 is not hit yet";
    // The expected moment is 1.183 + 3.283 + 0.04 = 4.506 s after the swap.
    ExpectAt(atRing4, 1.183 + 3.283 + 0.04, 3, "ring 4");
    ASSERT_GT(RunUntilHandOn(), -1);
    // Every wood once; the wood beside the corner blocks once more by the press of those blocks.
    const std::vector<std::string> expected = {
        ". . . 2 1 1 1 1 1", ". . . 2 1 1 1 1 1", "2 2 2 1 1 1 1 1 1",
        "1 1 1 1 1 1 1 1 1", "1 1 1 . . 1 1 1 1", "1 1 1 1 1 1 1 1 1",
        "1 1 1 1 1 1 1 1 1", "1 1 1 1 1 1 1 1 1", "1 1 1 1 1 1 1 1 1",
    };
    EXPECT_EQ(HitMap(), expected);
}

// UFO and rocket: every block of the rocket's colour becomes a SUPER rocket when its line
// arrives, the directions alternating from a drawn first one; they fire one after another.
TEST_F(CombinationTest, UFOAndRocketTurnThePartnersColourIntoAlternatingRockets) {
    auto rows = Put(Stripes(), 3, 4, "R0_b2");
    rows = Put(rows, 4, 4, "UFO");
    Play(rows);
    // Counted before the swap, while the source rocket still stands on the board and matches b2
    // itself; that is why one is taken off when this is compared with the targets.
    int partners = 0;
    for (TileSlot* t : map->GetAllSlots()) partners += t->Matching_code() == "b2" ? 1 : 0;
    Swap(3, 4, 4, 4);
    auto* piece = At<BlockUFO_Rocket>(4, 4);
    ASSERT_NE(piece, nullptr);
    // The target list is empty until the piece begins its work, so its first entry marks the time
    // from which the next wait is counted.
    ASSERT_GT(Until([&] { return !piece->targetBlocks().empty(); }, 120), -1);
    const size_t n = piece->targetBlocks().size();
    EXPECT_EQ(static_cast<int>(n), partners - 1) << "the source rocket has left the board";
    // The last line lands at (n - 1) x 0.05 + 0.15 s, the firing starts 0.55 s after that.
    RunSeconds((static_cast<double>(n) - 1) * 0.05 + 0.3);
    // The check falls between the last change and the first shot. With 10 targets the last line
    // lands at 0.6 s, this point is 0.75 s and firing starts at 1.15 s, so all rockets exist and
    // none has left.
    ASSERT_EQ(piece->firedPieces().size(), n);
    for (size_t i = 0; i < n; ++i) {
        auto* rocket = dynamic_cast<BlockRocket*>(piece->firedPieces()[i].Get());
        ASSERT_NE(rocket, nullptr);
        EXPECT_EQ(rocket->currentState, BLOCK_STATE::SUPER);
        EXPECT_EQ(rocket->Matching_Code(), "b2");
        // With a drawn number of 0, index 0 compares 0 with 1 and is a ROW, index 1 compares 0
        // with 0 and is a COL, and so on. With 1 the order starts at COL.
        const bool row = piece->_randomFirstDirNum != static_cast<int32_t>((i + 1) % 2);
        EXPECT_EQ(rocket->GetDirection(), row ? BLOCK_ROCKET_DIRECTION::ROW : BLOCK_ROCKET_DIRECTION::COL)
            << i;
    }
    ASSERT_GT(RunUntilHandOn(), -1);
    EXPECT_TRUE(piece->IsReturnedPool);
    EXPECT_EQ(scene.drop->dropLockCount(), 0u);
}

TEST_F(CombinationTest, UFOAndTNTTurnThePartnersColourIntoSuperTNTsThatAllFire) {
    auto rows = Put(Stripes(), 3, 4, "T_b2");
    rows = Put(rows, 4, 4, "UFO");
    Play(rows);
    Swap(3, 4, 4, 4);
    auto* piece = At<BlockUFO_TNT>(4, 4);
    ASSERT_NE(piece, nullptr);
    ASSERT_GT(Until([&] { return !piece->targetBlocks().empty(); }, 120), -1);
    const size_t n = piece->targetBlocks().size();
    // The same timing as for rockets: long enough for each target to have become a TNT, too short
    // for the first to fire.
    RunSeconds((static_cast<double>(n) - 1) * 0.05 + 0.3);
    ASSERT_EQ(piece->firedPieces().size(), n);
    for (const auto& ref : piece->firedPieces()) {
        auto* tnt = dynamic_cast<BlockTNT*>(ref.Get());
        ASSERT_NE(tnt, nullptr);
        EXPECT_EQ(tnt->currentState, BLOCK_STATE::SUPER);
        EXPECT_EQ(tnt->Matching_Code(), "b2");
    }
    ASSERT_GT(RunUntilHandOn(), -1);
    // A TNT left on any cell would be one that did not fire. Empty cells pass as well, since the
    // cast of a null block is null.
    for (TileSlot* t : map->GetAllSlots()) EXPECT_EQ(dynamic_cast<BlockTNT*>(t->connectedBlock()), nullptr);
    EXPECT_EQ(scene.drop->dropLockCount(), 0u);
}

TEST_F(CombinationTest, UFOAndBoomerangReplaceAnExistingBoomerangWhichFliesOffByItself) {
    auto rows = Put(Stripes(), 3, 4, "B_b2");
    rows = Put(rows, 4, 4, "UFO");
    rows = Put(rows, 7, 1, "B_b2");
    Play(rows);
    // The pointer is taken before the swap, because the cell will hold another boomerang by the
    // time the two are compared.
    auto* existing = At<BlockBoomerang>(7, 1);
    ASSERT_NE(existing, nullptr);
    Swap(3, 4, 4, 4);
    auto* piece = At<BlockUFO_Boomerang>(4, 4);
    ASSERT_NE(piece, nullptr);
    ASSERT_GT(Until([&] { return !piece->targetBlocks().empty(); }, 120), -1);
    const size_t n = piece->targetBlocks().size();
    RunSeconds((static_cast<double>(n) - 1) * 0.05 + 0.3);
    // Leaving IDLE is the sign that the old boomerang was set off and not merely thrown away when
    // its cell was taken over.
    EXPECT_NE(existing->currentState, BLOCK_STATE::IDLE) << "the replaced boomerang flies by its own rules";
    auto* fresh = At<BlockBoomerang>(7, 1);
    ASSERT_NE(fresh, nullptr);
    // The code is the same before and after, so only the different object proves that the
    // boomerang was replaced and not just switched to SUPER.
    EXPECT_NE(fresh, existing);
    EXPECT_EQ(fresh->currentState, BLOCK_STATE::SUPER);
    ASSERT_GT(RunUntilHandOn(), -1);
    EXPECT_EQ(scene.drop->dropLockCount(), 0u);
}

}  // namespace
}  // namespace specialtest
