// Bricks (hits, chains of one colour, shapes from side neighbours, covers) and popcorn (popping,
// the burst into the eight cells around it, goal flights).
#include "ObstacleFixture.h"
#include "blocks/obstacles/BlockBrickGray.h"
#include "blocks/obstacles/BlockBrickRed.h"
#include "blocks/obstacles/BlockCushion.h"
#include "blocks/obstacles/BlockPopCorn.h"
#include "blocks/obstacles/BlockToaster.h"
#include "blocks/obstacles/BlockWood.h"
#include "board/content/BoardDump.h"

namespace obstacletest {
namespace {

// Runs bricks and popcorn on a striped board into which each test writes its obstacle codes, with
// covers and goals given as strings. Hits go in through the cell or through Apply, and the tests
// then read back hit points, sprites, sounds, cell locks and goal counters. Chains and bursts take
// effect only as RunSeconds advances the scene, so checks stand on both sides of a wait: nothing
// too early, everything by then. Within a test each hit builds on the state left by the one
// before, so the steps cannot be reordered.
class BrickTest : public ObstacleFixture {
protected:
    // The sprite of the brick's shape object ("obg3_left"), "-" without one.
    std::string Shape(int c, int r) const {
        // Every missing link, be it no brick, no shape object or no renderer, ends in "-", so a
        // check against a sprite name fails cleanly instead of crashing on an empty cell.
        auto* brick = At<BlockBrick>(c, r);
        engine::GameObject* shape = brick ? brick->idleObject() : nullptr;
        auto* renderer = shape ? shape->GetComponent<engine::SpriteRenderer>() : nullptr;
        return renderer ? renderer->sprite : "-";
    }
    size_t ShapeObjects(int c, int r) const {
        auto* brick = At<BlockBrick>(c, r);
        size_t n = 0;
        if (!brick)
            return n;
        engine::Transform& t = brick->gameObject()->transform();
        // Counts all live children of the brick, whatever they are, and skips those already marked
        // destroyed, so a replaced shape is not counted even if it is still attached.
        for (int i = 0; i < t.childCount(); ++i) n += t.GetChild(i)->gameObject()->destroyed() ? 0 : 1;
        return n;
    }
};

TEST_F(BrickTest, ABrokenBrickBreaksTheSameColourBesideItOneTenthOfASecondLaterWhateverItsHitPoints) {
    // Row 4 reads obg2, obg3, obg3, obr2 from column 3 to column 6, with an obg1 under the first.
    // The chain therefore has two ways to go from its start, one further step, and a red brick at
    // its end.
    auto rows = Put(Put(Put(Stripes(), 3, 4, "obg2"), 4, 4, "obg3"), 5, 4, "obg3");
    rows = Put(Put(rows, 3, 3, "obg1"), 6, 4, "obr2");
    Play(rows);
    EXPECT_EQ(Shape(3, 4), "obg2_left");
    EXPECT_EQ(Shape(4, 4), "obg3_mid");
    EXPECT_EQ(Shape(5, 4), "obg3_mid") << "a red brick counts as a neighbour for the shape";
    EXPECT_EQ(Shape(6, 4), "obr2_right");
    EXPECT_EQ(Shape(3, 3), "obg1_only") << "bricks below play no part in the shape";

    Cell(3, 4)->OnMatchingAround();
    EXPECT_EQ(Shape(3, 4), "obg1_left");
    EXPECT_EQ(Sounds(BlockBrick::HIT_SOUND), 1u);
    // The match beside took the brick from 2 to 1, so this second hit is the breaking one. The two
    // untouched neighbours checked below show that the chain does not run in the same frame.
    Cell(3, 4)->OnDamageBy(Attacker(1));
    EXPECT_TRUE(Cell(3, 4)->IsEmpty());
    EXPECT_EQ(Sounds(BlockBrick::HIT_SOUND), 1u) << "the last hit plays only the break sound";
    EXPECT_EQ(Sounds(BlockBrick::BREAK_SOUND), 1u);
    EXPECT_NE(At<BlockBrick>(4, 4), nullptr);
    EXPECT_NE(At<BlockBrick>(3, 3), nullptr);

    // The chain moves one brick per 0.1 s. (4, 4) and (3, 3) touch the broken brick and go now;
    // (5, 4) touches only (4, 4) and goes at 0.2 s.
    RunSeconds(0.1f);
    EXPECT_TRUE(Cell(4, 4)->IsEmpty()) << "its right neighbour, with 3 hit points";
    EXPECT_TRUE(Cell(3, 3)->IsEmpty()) << "the same colour below breaks by chain too";
    EXPECT_NE(At<BlockBrick>(5, 4), nullptr);
    RunSeconds(0.1f);
    EXPECT_TRUE(Cell(5, 4)->IsEmpty());
    RunSeconds(0.5f);
    ASSERT_NE(At<BlockBrickRed>(6, 4), nullptr) << "a red brick does not break with grey ones";
    EXPECT_EQ(At<BlockBrickRed>(6, 4)->GetHP(), 2);
    EXPECT_EQ(Shape(6, 4), "obr2_right") << "a neighbour's break does not redraw the shape";
    // One break sound for each grey brick: (3, 4), (4, 4), (3, 3) and (5, 4). A fifth would mean
    // the red one broke too.
    EXPECT_EQ(Sounds(BlockBrick::BREAK_SOUND), 4u);
}

TEST_F(BrickTest, EveryKindOfHitCostsOneHitPointAndRedrawsTheShapeOnce) {
    Play(Put(Stripes(), 4, 4, "obr5"));
    auto* brick = At<BlockBrickRed>(4, 4);
    ASSERT_NE(brick, nullptr);
    EXPECT_EQ(ShapeObjects(4, 4), 1u);
    int hp = 5;
    // The four kinds of hit take the brick from 5 to 1, which leaves it standing for the shape
    // check; one more item hit then breaks it.
    for (Hit hit : {Hit::MatchBeside, Hit::Special, Hit::Item, Hit::Wind}) {
        Apply(hit, 4, 4);
        EXPECT_EQ(brick->GetHP(), --hp) << Name(hit);
        EXPECT_EQ(ShapeObjects(4, 4), 1u) << "the old shape goes";
    }
    EXPECT_EQ(Shape(4, 4), "obr1_only");
    Apply(Hit::Item, 4, 4);
    EXPECT_TRUE(Cell(4, 4)->IsEmpty());
}

TEST_F(BrickTest, ABrickUnderARopeTakesNoHitAndUnderAPuddingPassesItsHitsOn) {
    // A cover entry reads column, row, cover code, with a slash between entries. The pudding
    // starts at 3 so that the three hits of the loop use it up exactly, and the rope at 2 so that
    // any loss would show.
    Play(Put(Put(Stripes(), 2, 4, "obg2"), 6, 4, "obg2"), "2_4_oro2/6_4_opu3");
    for (Hit hit : {Hit::MatchBeside, Hit::Special, Hit::Item}) {
        Apply(hit, 2, 4);
        Apply(hit, 6, 4);
    }
    EXPECT_EQ(At<BlockBrick>(2, 4)->GetHP(), 2);
    EXPECT_EQ(dynamic_cast<IHPBlock*>(At<BlockBrick>(2, 4)->GetBlockCover())->GetHP(), 2) << "nor the rope";
    EXPECT_EQ(At<BlockBrick>(6, 4)->GetHP(), 2);
    EXPECT_EQ(At<BlockBrick>(6, 4)->GetBlockCover(), nullptr) << "the pudding took all three";
    Apply(Hit::Item, 6, 4);
    EXPECT_EQ(At<BlockBrick>(6, 4)->GetHP(), 1) << "uncovered, the brick takes its own hits";
}

class PopcornTest : public ObstacleFixture {};

TEST_F(PopcornTest, EachHitPopsWithItsCellLockedAndTheLastBurstsIntoTheObstaclesAround) {
    // The ring around (4, 4) gets one obstacle of each kind. Those with hit points start at 2, so
    // a single burst hit reads as 1 and a double hit would not pass.
    auto rows = Put(Stripes(), 4, 4, "opo2");
    rows = Put(Put(Put(rows, 3, 5, "ot2"), 4, 5, "obg2"), 5, 5, "ocu2");
    rows = Put(Put(rows, 3, 4, "oto"), 5, 3, "opo2");
    Play(rows, "", "opo_2/oto_9");
    auto* popcorn = At<BlockPopCorn>(4, 4);
    ASSERT_NE(popcorn, nullptr);
    EXPECT_EQ(Sprite(popcorn), "opo2");
    Cell(4, 4)->OnDamageBy(Attacker(1));
    EXPECT_EQ(Sprite(popcorn), "opo1");
    EXPECT_EQ(Cell(4, 4)->currentState, TILE_SLOT_STATE::LOCK) << "locked while it pops";
    EXPECT_EQ(Sounds(BlockPopCorn::HIT_SOUND), 1u);
    RunSeconds(0.5f);
    EXPECT_EQ(Cell(4, 4)->currentState, TILE_SLOT_STATE::OPEN);

    // The popcorn has 1 hit point left, so a match beside it is enough to burst it; the first hit
    // was a direct one, and both ways count.
    Cell(4, 4)->OnMatchingAround();
    EXPECT_TRUE(Cell(4, 4)->IsEmpty()) << "it leaves at once";
    EXPECT_EQ(Sounds(BlockPopCorn::BURST_SOUND), 1u);
    EXPECT_EQ(Remaining("opo"), 1) << "counted at the burst";
    // The lock covers all nine cells, the popcorn's own emptied cell included, from the moment of
    // the burst until it lands.
    for (int c = 3; c <= 5; ++c)
        for (int r = 3; r <= 5; ++r)
            EXPECT_EQ(Cell(c, r)->currentState, TILE_SLOT_STATE::LOCK) << c << "," << r;
    // Together with the next wait this brackets the landing between 0.45 and 0.55 s after the
    // burst.
    RunSeconds(0.45f);
    EXPECT_EQ(At<BlockWood>(3, 5)->GetHP(), 2) << "the burst lands 0.5 s later";
    RunSeconds(0.1f);
    EXPECT_EQ(At<BlockWood>(3, 5)->GetHP(), 1);
    EXPECT_EQ(At<BlockBrick>(4, 5)->GetHP(), 1);
    EXPECT_EQ(At<BlockCushion>(5, 5)->GetHP(), 1);
    EXPECT_EQ(Remaining("oto"), 8) << "a toaster around it toasts";
    EXPECT_EQ(At<BlockPopCorn>(5, 3)->GetHP(), 1);
    EXPECT_EQ(CodeAt(5, 4), "b3") << "coloured blocks around are not hurt";
    EXPECT_EQ(CountedDown("opo"), 0);
    RunSeconds(3.0f);
    EXPECT_EQ(CountedDown("opo"), 1) << "the display counts down when the flying popcorn lands";
    EXPECT_EQ(scene.result->CollectingCount(), 0u);
}

TEST_F(PopcornTest, PopcornsSideBySideBurstEachOtherInTurn) {
    Play(Put(Put(Stripes(), 4, 4, "opo1"), 5, 4, "opo1"), "", "opo_9");
    Cell(4, 4)->OnDamageBy(Attacker(1));
    EXPECT_NE(At<BlockPopCorn>(5, 4), nullptr);
    RunSeconds(0.55f);
    EXPECT_TRUE(Cell(5, 4)->IsEmpty()) << "the first burst bursts the second";
    // Both bursts are counted by now, 9 - 2 = 7, although neither flight has reached the display.
    EXPECT_EQ(Remaining("opo"), 7);
    // The cell lies in the ring of the second popcorn at (5, 4), so that burst holds it locked
    // after its own has landed.
    EXPECT_EQ(Cell(4, 4)->currentState, TILE_SLOT_STATE::LOCK) << "the second burst is on its way";
    RunSeconds(3.0f);
    EXPECT_EQ(CountedDown("opo"), 2);
}

TEST_F(PopcornTest, UnderARopeItIgnoresEveryHitUnderABubbleTheBubbleTakesTheAttack) {
    Play(Put(Put(Stripes(), 2, 4, "opo2"), 6, 4, "opo2"), "2_4_oro3/6_4_obu");
    // Three hits would be enough to use up a rope of 3, so the unchanged 3 below shows that none
    // of them reached it.
    for (Hit hit : {Hit::MatchBeside, Hit::Special, Hit::Item}) Apply(hit, 2, 4);
    EXPECT_EQ(At<BlockPopCorn>(2, 4)->GetHP(), 2);
    EXPECT_EQ(dynamic_cast<IHPBlock*>(At<BlockPopCorn>(2, 4)->GetBlockCover())->GetHP(), 3);
    Apply(Hit::MatchBeside, 6, 4);
    EXPECT_EQ(At<BlockPopCorn>(6, 4)->GetHP(), 2) << "a bubble shields it from matches beside";
    EXPECT_NE(At<BlockPopCorn>(6, 4)->GetBlockCover(), nullptr);
    // One special attack pops the bubble and is spent on it: the popcorn below keeps both its hit
    // points.
    Apply(Hit::Special, 6, 4);
    EXPECT_EQ(At<BlockPopCorn>(6, 4)->GetHP(), 2);
    EXPECT_EQ(At<BlockPopCorn>(6, 4)->GetBlockCover(), nullptr) << "the attack popped the bubble";
}

}  // namespace
}  // namespace obstacletest
