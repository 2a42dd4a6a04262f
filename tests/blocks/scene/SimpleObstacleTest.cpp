// Wood, toaster and cushion: hit points, every kind of hit, the wind press, covers on them, goals.
#include "ObstacleFixture.h"
#include "blocks/obstacles/BlockCushion.h"
#include "blocks/obstacles/BlockToaster.h"
#include "blocks/obstacles/BlockWood.h"
#include "board/drops/MatchingAroundObstacleController.h"

namespace obstacletest {
namespace {

// Puts wood, toasters and cushions on a striped board, hits them and checks hit points, sprites,
// goals and sounds. Most tests lay out the board with Play, whose goal text (such as "ot_2/b1_99")
// sets the counts that Remaining reads back, then strike a cell with Apply or call one of its hit
// methods directly. Remaining and CountedDown are checked apart because for a toast or a cushion
// the goal falls before the display does. RunSeconds adds to the time already run, so a timed
// check depends on all the steps before it in the same test.
class SimpleObstacleTest : public ObstacleFixture {};

class WoodHitTest : public ObstacleFixture, public ::testing::WithParamInterface<Hit> {};

TEST_P(WoodHitTest, EveryKindOfHitCostsOneHitPointAndTheLastCountsAtOnce) {
    const Hit hit = GetParam();
    // The goal asks for two wood while one is placed, so a single count ends at 1 and a double
    // count would show as 0. The 99 b1 keep the level from being won on the way.
    Play(Put(Stripes(), 4, 4, "ot3"), "", "ot_2/b1_99");
    auto* wood = At<BlockWood>(4, 4);
    ASSERT_NE(wood, nullptr);
    EXPECT_EQ(Sprite(wood), "ot3");
    Apply(hit, 4, 4);
    EXPECT_EQ(Sprite(wood), "ot2");
    Apply(hit, 4, 4);
    // The last hit point is shown by the bare code, without a digit. The goal still stands at 2
    // because wood counts when it is removed, not when it is hit.
    EXPECT_EQ(Sprite(wood), "ot");
    EXPECT_EQ(Remaining("ot"), 2);
    Apply(hit, 4, 4);
    EXPECT_TRUE(Cell(4, 4)->IsEmpty());
    EXPECT_EQ(Remaining("ot"), 1);
    EXPECT_EQ(CountedDown("ot"), 1) << "the display counts down at once";
    // Three hits, three sounds: the hit that removes the wood is heard as well.
    EXPECT_EQ(Sounds(BlockWood::HIT_SOUND), 3u);
    Apply(hit, 4, 4);
    EXPECT_EQ(Remaining("ot"), 1) << "nothing left to hit";
}

// Without a name generator GoogleTest would number the cases 0 to 3, and a failure would not tell
// which kind of hit it was.
INSTANTIATE_TEST_SUITE_P(Hits, WoodHitTest,
                         ::testing::Values(Hit::MatchBeside, Hit::Special, Hit::Item, Hit::Wind),
                         [](const auto& info) { return std::string(Name(info.param)); });

TEST_F(SimpleObstacleTest, OneSpecialBlockPressesAnObstacleOnceHoweverManyOfItsVictimsStandBeside) {
    Play(Put(Stripes(), 4, 4, "ot3"));
    auto* wood = At<BlockWood>(4, 4);
    // The number given to Attacker is the ID that the wood keeps in lastAttackedSpecialBlockID;
    // that is how repeated pushes of one special block are told from those of another.
    SpecialBlock* first = Attacker(1.5f);
    // The special block breaks three coloured blocks around the wood; each passes its push on.
    Cell(3, 4)->OnDamageBy(first);
    Cell(4, 5)->OnDamageBy(first);
    Cell(5, 4)->OnDamageBy(first);
    EXPECT_TRUE(Cell(3, 4)->IsEmpty());
    // Three pushes arrive, all with the ID 1.5, and cost one hit point: 3 - 1 = 2.
    EXPECT_EQ(wood->GetHP(), 2);
    EXPECT_FLOAT_EQ(wood->lastAttackedSpecialBlockID, 1.5f);
    Cell(4, 3)->OnDamageBy(Attacker(2.5f));
    EXPECT_EQ(wood->GetHP(), 1) << "a second special block presses again";
    // A push from something that is not a special block does nothing.
    wood->OnDamageByWindPress(nullptr);
    wood->OnDamageByWindPress(Cell(0, 0)->connectedBlock());
    EXPECT_EQ(wood->GetHP(), 1);
}

TEST_F(SimpleObstacleTest, NoWindPressWhereTheSpecificationDoesNotAllowIt) {
    // Static, so the edited content is built once and outlives the scene made from it.
    static const BlockContent content = [] {
        BlockContent c = boardtest::Content();
        std::vector<BlockSpec> specs = c.blockSpecDB.blockSpecList;
        for (BlockSpec& spec : specs)
            if (spec.code == "ot")
                spec.ISWindPressure1 = false;
        // The changed list goes into a fresh BlockSpecDB because the database builds its lookup
        // table on the first search; this way no table from an earlier search stays with the new
        // list.
        c.blockSpecDB = BlockSpecDB{};
        c.blockSpecDB.blockSpecList = specs;
        return c;
    }();
    // This test replaces the scene itself instead of calling Play, so map has to be pointed at the
    // new scene's manager before FirstFill and the lookups by cell.
    scene = BoardScene::Build(content);
    scene.StartLevel(boardtest::Record(Put(Stripes(), 4, 4, "ot2")));
    map = scene.mapDataManager;
    FirstFill();
    auto* wood = At<BlockWood>(4, 4);
    ASSERT_NE(wood, nullptr);
    EXPECT_FALSE(wood->IsWindDamageEnable(Attacker(8)));
    // The attackers here carry different IDs (8, 7 and 9), so the rule of one press per special
    // block cannot be what keeps the wood at 2; the flag in its specification does.
    wood->OnDamageByWindPress(Attacker(7));
    EXPECT_EQ(wood->GetHP(), 2);
    Cell(4, 4)->OnDamageBy(Attacker(9));
    EXPECT_EQ(wood->GetHP(), 1) << "a direct hit still counts";
}

// A cover on a wood decides which of the two takes each kind of hit.
struct CoverCase {
    const char* cover;
    Hit hit;
    // Hit points taken from the wood, which starts with 3.
    int woodLoss;
    int coverLoss;  // -1: the cover is gone (a bubble pops)
};

class WoodCoverTest : public ObstacleFixture, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(WoodCoverTest, TheCoverRuleDecidesWhoTakesTheHit) {
    const CoverCase& c = GetParam();
    Play(Put(Stripes(), 4, 4, "ot3"), std::string("4_4_") + c.cover);
    auto* wood = At<BlockWood>(4, 4);
    ASSERT_NE(wood, nullptr);
    BlockCover* cover = wood->GetBlockCover();
    ASSERT_NE(cover, nullptr);
    // Null for a cover that keeps no hit points; the test then checks just whether the cover is
    // still there.
    auto* coverHp = dynamic_cast<IHPBlock*>(cover);
    const int coverBefore = coverHp ? coverHp->GetHP() : 0;
    Apply(c.hit, 4, 4);
    EXPECT_EQ(wood->GetHP(), 3 - c.woodLoss);
    if (c.coverLoss < 0) {
        EXPECT_EQ(wood->GetBlockCover(), nullptr);
    } else {
        // The same object is expected, so a cover that was taken off and replaced by an equal one
        // would fail here.
        ASSERT_EQ(wood->GetBlockCover(), cover);
        if (coverHp) {
            // A cover that had 3 hit points and a coverLoss of 1 must now read 2.
            EXPECT_EQ(coverHp->GetHP(), coverBefore - c.coverLoss);
        }
    }
}

// "oro" shields the wood and loses a point to wind alone. "opu" and "oac" take all four kinds of
// hit themselves. "obu" lets a match, a special block and an item through to the wood, and is
// popped by wind. In none of the wind rows does the wood lose a point.
INSTANTIATE_TEST_SUITE_P(
    Covers, WoodCoverTest,
    ::testing::Values(CoverCase{"oro2", Hit::MatchBeside, 0, 0}, CoverCase{"oro2", Hit::Special, 0, 0},
                      CoverCase{"oro2", Hit::Item, 0, 0}, CoverCase{"oro2", Hit::Wind, 0, 1},
                      CoverCase{"opu3", Hit::MatchBeside, 0, 1}, CoverCase{"opu3", Hit::Special, 0, 1},
                      CoverCase{"opu3", Hit::Item, 0, 1}, CoverCase{"opu3", Hit::Wind, 0, 1},
                      CoverCase{"oac2", Hit::MatchBeside, 0, 1}, CoverCase{"oac2", Hit::Special, 0, 1},
                      CoverCase{"oac2", Hit::Item, 0, 1}, CoverCase{"oac2", Hit::Wind, 0, 1},
                      CoverCase{"obu", Hit::MatchBeside, 1, 0}, CoverCase{"obu", Hit::Special, 1, 0},
                      CoverCase{"obu", Hit::Item, 1, 0}, CoverCase{"obu", Hit::Wind, 0, -1}),
    [](const auto& info) { return std::string(info.param.cover) + "_" + Name(info.param.hit); });

TEST_F(SimpleObstacleTest, EveryHitOfAToasterMakesAToastThatCountsAtOnceAndLandsLater) {
    Play(Put(Stripes(), 4, 4, "oto"), "", "oto_5/b1_99");
    auto* toaster = At<BlockToaster>(4, 4);
    ASSERT_NE(toaster, nullptr);
    Cell(4, 4)->OnMatchingAround();
    EXPECT_FALSE(toaster->icon()->enabled()) << "hidden while it toasts";
    RunSeconds(0.5f);
    Cell(4, 4)->OnDamageBy(Attacker(3));
    EXPECT_EQ(Remaining("oto"), 3) << "both toasts count at once";
    EXPECT_EQ(CountedDown("oto"), 0);
    EXPECT_EQ(scene.drop->dropLockCount(), 0u) << "goals remain: no hold on the drop step";
    // Now 1.2 s after the first hit. A toast starts to fly 1.1 s after its hit, so the first is in
    // the air, while the second, hit at 0.5 s, leaves at 1.6 s.
    RunSeconds(0.7f);
    EXPECT_EQ(scene.result->CollectingCount(), 1u) << "the first toast flies";
    RunSeconds(3.0f);
    EXPECT_EQ(CountedDown("oto"), 2);
    EXPECT_EQ(scene.result->CollectingCount(), 0u);
    EXPECT_TRUE(toaster->icon()->enabled());
    EXPECT_EQ(At<BlockToaster>(4, 4), toaster) << "a toaster is never removed";
    EXPECT_EQ(Sounds(BlockToaster::TOAST_SOUND), 2u);
    // Goals done or not, every hit still toasts.
    Cell(4, 4)->OnDamgeByItem(nullptr);
    EXPECT_EQ(Sounds(BlockToaster::TOAST_SOUND), 3u);
}

TEST_F(SimpleObstacleTest, TheToastThatCompletesTheLastGoalHoldsTheDropStepUntilItFlies) {
    // One toast is the whole goal list here, with no b1 to keep it open, so the first hit wins the
    // level before its toast has flown.
    Play(Put(Stripes(), 4, 4, "oto"), "", "oto_1");
    Cell(4, 4)->OnDamgeByItem(nullptr);
    EXPECT_TRUE(scene.storage->IS_ALREADY_SUCCESS);
    EXPECT_EQ(scene.drop->dropLockCount(), 1u);
    // 1.05 s and then 1.15 s lie on either side of the 1.1 s at which the toast takes off and the
    // lock is released.
    RunSeconds(1.05f);
    EXPECT_EQ(scene.drop->dropLockCount(), 1u);
    RunSeconds(0.1f);
    EXPECT_EQ(scene.drop->dropLockCount(), 0u) << "released when the toast starts to fly, 1.1 s on";
    EXPECT_EQ(scene.result->CollectingCount(), 1u);
}

TEST_F(SimpleObstacleTest, ACushionLosesAHitPointPerHitAndCountsHalfASecondAfterItLeaves) {
    Play(Put(Stripes(), 4, 4, "ocu2"), "", "ocu_2/b1_99");
    auto* cushion = At<BlockCushion>(4, 4);
    ASSERT_NE(cushion, nullptr);
    EXPECT_EQ(Sprite(cushion), "ocu2");
    Cell(4, 4)->OnMatchingAround();
    EXPECT_EQ(Sprite(cushion), "ocu");
    EXPECT_EQ(cushion->GetHP(), 1);
    Cell(4, 4)->OnDamageBy(Attacker(4));
    EXPECT_TRUE(Cell(4, 4)->IsEmpty());
    EXPECT_EQ(Cell(4, 4)->currentState, TILE_SLOT_STATE::LOCK);
    EXPECT_EQ(Remaining("ocu"), 2) << "not counted yet";
    // 0.45 s falls between the end of the lock at 0.3 s and the count at 0.5 s: the cell is open
    // again while the goal has not moved.
    RunSeconds(0.45f);
    EXPECT_EQ(Cell(4, 4)->currentState, TILE_SLOT_STATE::OPEN) << "locked for 0.3 s";
    EXPECT_EQ(Remaining("ocu"), 2);
    RunSeconds(0.1f);
    EXPECT_EQ(Remaining("ocu"), 1) << "counted 0.5 s after its removal";
    EXPECT_EQ(CountedDown("ocu"), 0);
    EXPECT_EQ(scene.result->CollectingCount(), 1u);
    RunSeconds(3.0f);
    EXPECT_EQ(CountedDown("ocu"), 1) << "the display counts down when the flight lands";
    EXPECT_EQ(scene.result->CollectingCount(), 0u);
    EXPECT_EQ(Sounds(BlockCushion::HIT_SOUND), 2u);
}

TEST_F(SimpleObstacleTest, OneMatchTouchingAnObstacleFromTwoSidesHitsItOnceTwoMatchesTwice) {
    Play(Put(Put(Stripes(), 4, 4, "ocu2"), 6, 4, "ot3"));
    MatchingAroundObstacleController* around = MatchingAroundObstacleController::Instance();
    // An L of matched cells touching the cushion from the left and from above.
    around->Check({Cell(3, 4), Cell(3, 5), Cell(4, 5)});
    EXPECT_EQ(At<BlockCushion>(4, 4)->GetHP(), 1);
    // Of these three cells (5, 4) alone borders the obstacles: the cushion on its left goes from 1
    // to 0, the wood on its right from 3 to 2.
    around->Check({Cell(5, 3), Cell(5, 4), Cell(5, 5)});
    EXPECT_TRUE(Cell(4, 4)->IsEmpty()) << "the second match beside it";
    EXPECT_EQ(At<BlockWood>(6, 4)->GetHP(), 2) << "the same match hits the wood on its other side once";
}

TEST_F(SimpleObstacleTest, ASwapThatMatchesBesideObstaclesHitsEachOfThemOnceInTheTurn) {
    // The corner swap makes b1 b1 b1 in row 8 (columns 0 to 2), beside a toaster below its first
    // cell, a cushion below its second and a wood to the right of its third.
    auto rows = Put(Put(Put(Stripes(), 0, 7, "oto"), 1, 7, "ocu2"), 3, 8, "ot2");
    // None of these goals is finished by the turn: the toaster still needs two toasts, and wood
    // and cushion stay on the board with one hit point each.
    Play(rows, "", "oto_3/ot_1/ocu_1");
    ASSERT_TRUE(Swap(2, 7, 2, 8));
    EXPECT_EQ(Moves(), 19);
    // Wood and cushion both started with 2, so 1 means a single hit; a second one in the same turn
    // would have emptied the cell.
    EXPECT_EQ(At<BlockWood>(3, 8)->GetHP(), 1);
    EXPECT_EQ(At<BlockCushion>(1, 7)->GetHP(), 1);
    EXPECT_EQ(Remaining("oto"), 2);
    EXPECT_EQ(CodeAt(0, 8), ".") << "the line is cleared and nothing is left to fall in";
}

}  // namespace
}  // namespace obstacletest
