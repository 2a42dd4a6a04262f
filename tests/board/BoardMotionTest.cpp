// The board's appearing and disappearing, and its shake.
#include <algorithm>
#include <cmath>
#include <vector>

#include "BoardFixture.h"
#include "board/effects/MapAppearAndDisAppearEffect.h"
#include "board/model/Block.h"
#include "board/model/BlockBoard.h"
#include "board/turn/BoardShaker.h"
#include "engine/core/BoxCollider2D.h"
#include "framework/popups/BackButtonHandler.h"
#include "tests/support/BoardText.h"

namespace boardtest {
namespace {

// Tests the two motions of the whole board: the cells growing in and vanishing, and the shake. The
// effect tests start a level, attach a counter to the effect's completion signal, trigger the
// effect and step the manual clock while reading cell scales. The shake tests need no level for
// the motion itself: they put a shaker on a bare object and compare its position with the rest
// point at every step.
constexpr const char* PLAIN_DROP_RATE = "b1_10/b2_10/b3_10/b4_10";

// Counts completion signals and keeps the time of the latest one. The clock pointer must be set
// before the first signal, because OnComplete reads it unchecked.
struct CompleteCounter : engine::Component {
    int count = 0;
    double at = -1;
    engine::ManualClock* clock = nullptr;
    VexaFramework::Connection complete;
    void OnComplete() {
        ++count;
        at = clock->Now();
    }
};

class BoardMotionTest : public testsupport::BoardWorld {
protected:
    BoardMotionTest() : BoardWorld(11) {}

    // Call this before LevelStart or LevelFinish, so that the completion is counted. Each call
    // makes a new counter that starts from zero.
    MapAppearAndDisAppearEffect* ListenToEffect() {
        MapAppearAndDisAppearEffect* effect = scene.appearEffect;
        counter = engine::GameObject::Create("listener")->AddComponent<CompleteCounter>();
        counter->clock = &clock;
        counter->complete = effect->COMPLETE.Connect(counter, [c = counter] { c->OnComplete(); });
        return effect;
    }
    static float ScaleOf(const TileSlot* cell) { return cell->gameObject()->transform().localScale().x; }

    CompleteCounter* counter = nullptr;
};

// Expected keys follow column² + (8 - row)², the squared distance from the top-left cell: (1,7)
// gives 1 + 1 = 2 and (8,0) gives 64 + 64 = 128. A band starts about key x 0.01 s after the effect
// does.
TEST_F(BoardMotionTest, TheBoardGrowsInFromTheTopLeftCornerBandByBand) {
    Start(Record(testsupport::PlainRows(), PLAIN_DROP_RATE));
    MapAppearAndDisAppearEffect* effect = ListenToEffect();
    const double start = clock.Now();
    effect->LevelStart();

    // Nine columns and nine rows give 45 different pairs of distances, and 25, 50 and 65 each
    // arise from two pairs (25 = 0 + 25 = 9 + 16), which leaves 42 keys.
    ASSERT_EQ(effect->bands().size(), 42u);
    EXPECT_FLOAT_EQ(effect->Duration(), 0.42f) << "the bands count, not the largest key";
    // Searches linearly because the bands are not sorted by key. The result points into the
    // effect's own list, so it is of use only until the bands are emptied.
    auto band = [&](int key) -> const std::vector<TileSlot*>* {
        for (auto& [k, cells] : effect->bands())
            if (k == key)
                return &cells;
        return nullptr;
    };
    // The first cell is (0,0), eight rows below the top: 0 + 64 = 64.
    EXPECT_EQ(effect->bands().front().first, 64) << "bands keep the order of the registry's first cells";
    EXPECT_EQ(*band(0), (std::vector<TileSlot*>{Cell(0, 8)}));
    EXPECT_EQ(*band(1), (std::vector<TileSlot*>{Cell(0, 7), Cell(1, 8)}));
    EXPECT_EQ(*band(2), (std::vector<TileSlot*>{Cell(1, 7)}));
    EXPECT_EQ(*band(128), (std::vector<TileSlot*>{Cell(8, 0)}));
    for (TileSlot* cell : map->mapTileSlot1D()) {
        ASSERT_EQ(ScaleOf(cell), 0.0f);
        ASSERT_FALSE(cell->GetComponent<engine::BoxCollider2D>()->enabled()) << "no touches while it grows";
    }

    // The first cell grows from its own band, the bottom-right cell waits until 1.28 s.
    RunUntil([&] { return ScaleOf(Cell(0, 8)) > 0; }, 100, 0.01);
    EXPECT_LT(clock.Now() - start, 0.035);
    EXPECT_EQ(ScaleOf(Cell(1, 7)), 0.0f);
    // Stops just short of 1.28 s, when band 128 is due, so the last cell must still be at zero
    // while the first is already full size.
    RunUntil([&] { return clock.Now() - start >= 1.27; }, 200, 0.01);
    EXPECT_EQ(ScaleOf(Cell(8, 0)), 0.0f);
    EXPECT_EQ(ScaleOf(Cell(0, 8)), 1.0f);
    EXPECT_EQ(counter->count, 0);

    ASSERT_TRUE(RunUntil([&] { return counter->count > 0; }, 200, 0.01));
    // The sum is 1.98 s, counted from the last band's start and not from the 0.42 s that
    // Duration() reports.
    EXPECT_NEAR(counter->at - start, 1.28 + 0.2 + 0.5, 0.05);
    for (TileSlot* cell : map->mapTileSlot1D()) {
        EXPECT_EQ(ScaleOf(cell), 1.0f);
        EXPECT_TRUE(cell->GetComponent<engine::BoxCollider2D>()->enabled());
        EXPECT_EQ(cell->connectedBlock()->gameObject()->transform().localScale().x, 1.0f);
    }
    EXPECT_TRUE(effect->bands().empty()) << "the bands are emptied when the animation completes";
    // Keeps stepping after the end so that a repeated signal would show up in the count.
    Step(60);
    EXPECT_EQ(counter->count, 1) << "one \"complete\" per animation";
}

// The five "0" cells are (0,8), (1,8), (2,8), (7,0) and (8,0). They include the only cells of
// bands 0 and 128, so neither the start nor the end of the animation may depend on those corners
// being present.
TEST_F(BoardMotionTest, CellsWithoutPlaceTakeNoPartAndTheEndStillArrives) {
    std::vector<std::string> rows = testsupport::PlainRows();
    rows[0] = "0 0 0 b4 b1 b2 b3 b4 b1";
    rows[8] = "b1 b2 b3 b4 b1 b2 b3 0 0";
    Start(Record(rows, PLAIN_DROP_RATE));
    MapAppearAndDisAppearEffect* effect = ListenToEffect();
    effect->LevelStart();
    size_t counted = 0;
    for (auto& [key, cells] : effect->bands()) counted += cells.size();
    EXPECT_EQ(counted, 81u - 5u);
    // The growing must have completed before LevelFinish is called, since both motions raise the
    // same signal and the count of 2 below belongs to the second.
    ASSERT_TRUE(RunUntil([&] { return counter->count == 1; }, 400, 0.01));
    EXPECT_FALSE(Cell(0, 8)->gameObject()->activeSelf());

    auto* water = engine::GameObject::Create("FX_BringdownWater");
    effect->waterEffect = water;
    effect->LevelFinish();
    EXPECT_FALSE(water->activeSelf()) << "the water goes with the board";
    EXPECT_TRUE(BackButtonHandler::Instance()->bBlockButton);
    ASSERT_TRUE(RunUntil([&] { return counter->count == 2; }, 400, 0.01));
    for (TileSlot* cell : map->mapTileSlot1D()) EXPECT_FALSE(cell->gameObject()->activeSelf());
}

class BoardShakerTest : public testsupport::BoardWorld {
protected:
    BoardShakerTest() : BoardWorld(11) {}

    void SetUp() override {
        BoardWorld::SetUp();
        board = engine::GameObject::Create("BlockBoard");
        // The position is set before the shaker is added, so the shaker finds (1, 2) as its rest
        // point. The z of 5 lets the tests see that a shake leaves depth alone.
        board->transform().set_localPosition({1, 2, 5});
        shaker = board->AddComponent<BoardShaker>();
        shaker->shakeData.shakeFrequency = 0.05f;
        // Each entry holds type, delay, duration and strength. The second TNT entry has no delay
        // and runs for 5 s, so choosing it by mistake would break the timings expected of the
        // first. The UFO entry is long enough to be interrupted halfway.
        shaker->shakeData.shakeInfos = {{ShakeType::TNT, 0.1f, 0.3f, {0.5f, 0.5f}},
                                        {ShakeType::TNT, 0.0f, 5.0f, {0.5f, 0.5f}},
                                        {ShakeType::UFO, 0.0f, 5.0f, {0.5f, 0.5f}}};
    }
    engine::Vector3 Position() const { return board->transform().localPosition(); }
    bool AtRest() const { return Position() == engine::Vector3{1, 2, 5}; }

    engine::GameObject* board = nullptr;
    BoardShaker* shaker = nullptr;
};

TEST_F(BoardShakerTest, TheFirstEntryOfTheTypeShakesAndTheBoardEndsAtRest) {
    EXPECT_EQ(shaker->_initPos, (engine::Vector2{1, 2}));
    const double start = clock.Now();
    shaker->Shake(ShakeType::TNT);
    EXPECT_TRUE(AtRest()) << "the entry's delay comes first";
    std::vector<double> moves;
    engine::Vector3 last = Position();
    // Records the time of each change of position. With a delay of 0.1 s and a duration of 0.3 s,
    // the changes should run from 0.1 s to 0.4 s, about 0.05 s apart.
    for (int i = 0; i < 60; ++i) {
        Step();
        if (!(Position() == last))
            moves.push_back(clock.Now() - start);
        last = Position();
        EXPECT_EQ(Position().z, 5.0f);
        EXPECT_LE(std::fabs(Position().x - 1), 0.5f);
    }
    // Must stop the test on failure, because front() and back() need a vector that is not empty.
    ASSERT_GE(moves.size(), 5u);
    EXPECT_NEAR(moves.front(), 0.1, 0.02);
    // The gap before the last move is left out: that move is the return to rest, which need not
    // fall on the 0.05 s beat.
    for (size_t i = 1; i + 1 < moves.size(); ++i) EXPECT_NEAR(moves[i] - moves[i - 1], 0.05, 0.02);
    EXPECT_NEAR(moves.back(), 0.4, 0.04) << "the last move puts it back at rest";
    EXPECT_TRUE(AtRest());
    EXPECT_FALSE(shaker->IsShaking());
}

TEST_F(BoardShakerTest, ANewShakeEndsTheRunningOneAtRestAndATypeWithoutEntryStaysThere) {
    shaker->Shake(ShakeType::UFO);
    Step(10);
    ASSERT_FALSE(AtRest());
    // No entry above has this type, so the call only ends the running shake and starts none.
    shaker->Shake(ShakeType::ROCKET_LR);
    EXPECT_TRUE(AtRest());
    EXPECT_FALSE(shaker->IsShaking());
    Step(30);
    EXPECT_TRUE(AtRest());
}

TEST_F(BoardShakerTest, TheBoardRootTakesItsShakerWithItsRestPoint) {
    Start(Record(testsupport::PlainRows(), PLAIN_DROP_RATE));
    ASSERT_NE(scene.shaker, nullptr);
    EXPECT_EQ(scene.blockBoard->boardShaker, scene.shaker);
    EXPECT_EQ(scene.shaker->gameObject(), scene.blockBoard->gameObject());
    for (ShakeType used : {ShakeType::ROCKET_LR, ShakeType::TNT, ShakeType::TNT_X_TNT,
                           ShakeType::TNT_X_ROCKET, ShakeType::UFO, ShakeType::UFO_X_UFO})
        EXPECT_TRUE(ShakeBoardData::Default().Find(used).has_value()) << static_cast<int>(used);
}

}  // namespace
}  // namespace boardtest
