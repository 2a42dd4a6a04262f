// The level start as the board scene runs it: the board appears, the first drop follows after
// the effect's nominal duration, and start boosters hold play until both completions are in.
#include <string>
#include <vector>

#include "LevelPlayFixture.h"
#include "blocks/special/BlockRocket.h"
#include "board/drops/DropController.h"
#include "board/effects/MapAppearAndDisAppearEffect.h"
#include "board/turn/BlockPlaceController.h"
#include "board/turn/InputController.h"
#include "data/defines/GameDefine.h"
#include "level/items/StartItemController.h"

namespace levelplay {
namespace {

// Records the names of the signals it listens to, in the order they arrive, so that a test can
// tell which completion came first. The tests below start a level and step the clock in 5 or 10
// ms, finer than a frame, to catch the moment of the first drop, the water and the boosters' pass.
// Two signals matter: the turn's completion and the start items' completion. With start boosters,
// play begins once both have been heard.
struct EventLog : engine::Component {
    std::vector<std::string> events;
    std::vector<VexaFramework::Connection> heard;
    // The name is copied into the handler when it connects, and the connection is kept in heard.
    // Connecting adds a slot to the signal, which TurnListeners then counts as well.
    void Listen(VexaFramework::Signal<>& signal) {
        heard.push_back(signal.Connect(this, [this, name = signal.name()] { events.push_back(name); }));
    }
};

class LevelStartTest : public LevelPlayFixture {
protected:
    // The first drop has been asked for: the first turn's listener is on, or the drop runs.
    bool FirstDropStarted() const { return TurnListeners() > 0 || scene.drop->isCheckEnable(); }
    size_t TurnListeners() const { return scene.turnComplete->TURN_COMPLETE_EVENT.SlotCount(); }
    bool Playing() const { return scene.gameManager->currentState() == IN_GAME_STATE::PLAYING; }
};

TEST_F(LevelStartTest, TheBoardAppearsThenTheFirstDropFollowsItsNominalDurationAndTheWaterItsEnd) {
    LevelData level = Record(PlainRows(), 20, "brf_1", GameDefine::BRING_DOWN_MODE);
    // Water tiles are laid, since without them there would be no water effect to wait for.
    level.tile = "3_0_twa/4_1_twa/5_0_twa";
    scene = BoardScene::Build(Content());
    scene.StartLevel(level);
    map = scene.mapDataManager;
    const double start = clock.Now();

    MapAppearAndDisAppearEffect* effect = scene.appearEffect;
    ASSERT_EQ(effect->bands().size(), 42u);
    const float wait = effect->Duration() * 1.05f;
    EXPECT_EQ(Cell(8, 0)->gameObject()->transform().localScale().x, 0.0f) << "the cells grow in";
    EXPECT_FALSE(FirstDropStarted());

    // Stops 10 ms short of the wait, so the next check still sees no drop; the ten 5 ms steps
    // after it must then bring one.
    RunUntil([&] { return clock.Now() - start >= wait - 0.01; }, 100, 0.005);
    EXPECT_FALSE(FirstDropStarted()) << "no drop before Duration() x 1.05";
    ASSERT_TRUE(RunUntil([&] { return FirstDropStarted(); }, 10, 0.005));
    // The tolerance is about two steps of 5 ms, as the drop can start no finer than the clock
    // moves.
    EXPECT_NEAR(clock.Now() - start, wait, 0.011);
    EXPECT_FALSE(scene.placeController->waterEffect) << "the water waits for the effect's end";

    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(scene.placeController->waterEffect); }, 400, 0.01));
    // The sum is 1.98 s from the start, while the first drop came within 110 steps of 5 ms, or
    // 0.55 s: the drop doesn't wait for the effect's end but the water does.
    EXPECT_NEAR(clock.Now() - start, 1.28 + 0.2 + 0.5, 0.05);
    EXPECT_EQ(effect->waterEffect.Get(), scene.placeController->waterEffect.Get()) << "hidden with the board";

    ASSERT_TRUE(RunUntil([&] { return Playing(); }, 600));
    EXPECT_EQ(scene.input->CurrentState, INPUT_STATE::DEFAULT);
    // A second request for the first drop, as a caller that starts the fill itself may make,
    // changes nothing.
    scene.gameManager->CheckEmptySlotAndDrop();
    // No listener is left from the first turn and none was added by the second request; one left
    // over would react to the player's first move.
    EXPECT_EQ(TurnListeners(), 0u);
    EXPECT_FALSE(scene.drop->isCheckEnable());
}

class StartBoosterOrderTest : public LevelStartTest {
protected:
    // The booster table is hung on after the level is built and before CheckEmptySlotAndDrop, the
    // call that decides between the boosters' pass and the plain first drop. The log connects
    // last, so it hears just what follows. tables is a member, so the pointer stays valid for the
    // test.
    void StartWithBooster(BOOSTER_IID kind) {
        Start(Record(PlainRows()));
        tables.AddBooster({kind});
        scene.startItems->boosterTables = &tables;
        log = engine::GameObject::Create("log")->AddComponent<EventLog>();
        log->Listen(scene.turnComplete->TURN_COMPLETE_EVENT);
        log->Listen(scene.startItems->START_ITEM_COMPLETE);
    }
    // targetSlots is empty until the pass collects its candidates, so a filled list marks that it
    // has run.
    bool BoostersRun() const { return !scene.startItems->targetSlots.empty(); }

    StartBoosterTables tables;
    EventLog* log = nullptr;
};

TEST_F(StartBoosterOrderTest, BoostersArePlacedHalfASecondAfterTheUnlockAndPlayWaitsForBothCompletions) {
    StartWithBooster(BOOSTER_IID::ROCKET);
    const double start = clock.Now();
    scene.gameManager->CheckEmptySlotAndDrop();
    EXPECT_FALSE(scene.drop->isCheckEnable()) << "the boosters' pass asks for the first drop";
    EXPECT_EQ(TurnListeners(), 1u) << "only the test's own listener";

    // Steps of 10 ms up to 0.49 s show that nothing runs early; five more steps leave room for the
    // half second.
    RunUntil([&] { return clock.Now() - start >= 0.49; }, 100, 0.01);
    EXPECT_FALSE(BoostersRun());
    ASSERT_TRUE(RunUntil([&] { return BoostersRun(); }, 5, 0.01));
    EXPECT_NEAR(clock.Now() - start, 0.5, 0.011);
    // 80 are left of 81 candidates once the rocket has taken its block.
    EXPECT_EQ(scene.startItems->targetSlots.size(), 80u) << "one plain block taken for the rocket";
    EXPECT_FALSE(Playing());

    ASSERT_TRUE(RunUntil([&] { return Playing(); }, 600));
    // The pass completes first; the drop it asks for then completes the first turn.
    ASSERT_GE(log->events.size(), 2u);
    EXPECT_EQ(log->events[0], "startItemComplete");
    EXPECT_EQ(log->events[1], "TuncComplete");
    EXPECT_EQ(scene.input->CurrentState, INPUT_STATE::DEFAULT);
    EXPECT_FALSE(tables.HasAnyBooster());
    // Counted after the first drop has ended: the rocket was placed once and is still on the
    // board, not set off by the fill.
    int rockets = 0;
    for (TileSlot* cell : map->mapTileSlot1D())
        rockets += dynamic_cast<BlockRocket*>(cell->connectedBlock()) ? 1 : 0;
    EXPECT_EQ(rockets, 1);
}

TEST_F(StartBoosterOrderTest, EitherCompletionMayComeFirstAndEachCountsOnce) {
    StartWithBooster(BOOSTER_IID::TNT);
    scene.gameManager->CheckEmptySlotAndDrop();
    ASSERT_TRUE(RunUntil([&] { return BoostersRun(); }, 60, 0.01));

    // The signals are emitted by hand with no step between them, so no real completion can slip
    // in. A plain counter to two would start play at the second turn completion; each kind has to
    // be noted separately.
    scene.turnComplete->TURN_COMPLETE_EVENT.Emit();
    scene.turnComplete->TURN_COMPLETE_EVENT.Emit();
    EXPECT_FALSE(Playing()) << "two turn completions are one completion";
    scene.startItems->START_ITEM_COMPLETE.Emit();
    // Play begins inside the second signal's Emit, without waiting for another step.
    EXPECT_TRUE(Playing());
    EXPECT_EQ(scene.input->CurrentState, INPUT_STATE::DEFAULT);
}

}  // namespace
}  // namespace levelplay
