// The plain in-level top bar: goals and moves as the level's state and the goal signal say.
#include <cmath>
#include <functional>

#include "LevelPlayFixture.h"
#include "board/effects/GoalFlights.h"
#include "board/model/BlockBoard.h"
#include "board/turn/LogicDispatcher.h"
#include "engine/io/Audio.h"
#include "engine/io/SilentAudioBackend.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "level/ui/FX_GoalCollect.h"
#include "level/ui/UIIngameTopController.h"
#include "level/ui/UIIngameTopGoal.h"
#include "level/ui/UIIngameTopGoalItem.h"
#include "level/ui/UIIngameTopScore.h"

namespace levelplay {
namespace {

// Starts levels with chosen moves and goals and reads the labels, marks and icons of the top bar.
// Two sources feed the bar: the storage's move count drives the moves label, and
// UPDATE_GOAL_BLOCK_DISPLAY lowers a goal item by the amount it carries. The effects on top of
// these (the pulse, the moves counting up or down) change only the display and are timed by
// stepping frames. A last group checks that the point the goal flights aim at follows its icon
// when the icon, camera or scene moves.
class TopGoalTest : public LevelPlayFixture {};

TEST_F(TopGoalTest, TheBarCountsGoalsDownAndMarksThemDone) {
    // Goals are written as code_count pairs split by slashes: here two b1 and five b3.
    Start(Record(PlainRows(), 12, "b1_2/b3_5"));
    UIIngameTopGoal* top = scene.topGoal;
    ASSERT_NE(top, nullptr);
    EXPECT_NE(scene.gameManager->findController<UIIngameTopController>(), nullptr)
        << "the bar is a level controller";
    Step();
    ASSERT_EQ(top->items.size(), 2u);
    EXPECT_EQ(scene.topBar->txtMove->text(), "12");
    UIIngameTopGoalItem* b1 = top->ItemOf("b1");
    ASSERT_NE(b1, nullptr);
    EXPECT_EQ(b1->txtCount->text(), "2");
    EXPECT_EQ(top->goalICons.size(), 2u);
    // The map must hold the very object the item draws, not a copy.
    EXPECT_EQ(top->goalICons["b3"].Get(), top->ItemOf("b3")->icon->gameObject());

    // The goal flights aim at the board point under the icon, above the board.
    ASSERT_TRUE(BlockBoard::Instance()->goalIcons.count("b1"));
    const engine::Vector3 target = GoalFlights::IconPosition("b1");
    // The icon lives on the screen and the flights on the board, so its position goes through the
    // scene's camera before the comparison.
    const engine::Vector3 expected =
        scene.camera->ScreenToWorldPoint(b1->icon->gameObject()->transform().position());
    EXPECT_NEAR(target.x, expected.x, 1e-3f);
    EXPECT_NEAR(target.y, expected.y, 1e-3f);
    EXPECT_GT(target.y, 8.0f);

    // The signal carries a change, not a total: the first takes b1 from 2 to 1, the second to 0,
    // which marks it done. The items keep their own count, so the storage is not touched.
    LogicDispatcher::Signals()->UPDATE_GOAL_BLOCK_DISPLAY.Emit(GoalCollectingData{"b1", -1});
    EXPECT_EQ(b1->txtCount->text(), "1");
    EXPECT_FALSE(b1->doneMark->activeSelf());
    LogicDispatcher::Signals()->UPDATE_GOAL_BLOCK_DISPLAY.Emit(GoalCollectingData{"b1", -1});
    EXPECT_TRUE(b1->doneMark->activeSelf());
    EXPECT_FALSE(b1->txtCount->gameObject()->activeSelf()) << "the number hides once the goal is reached";
    EXPECT_EQ(top->ItemOf("b3")->count, 5) << "other goals are untouched";

    scene.storage->DecreaseMoveCount();
    // Read without a step: the label follows the stored count at once.
    EXPECT_EQ(scene.topBar->txtMove->text(), "11");
}

TEST_F(TopGoalTest, FromFiveMovesTheWarningLabelShows) {
    // One move above the limit, so a single decrease to 5 has to swap the labels.
    Start(Record(PlainRows(), 6, "b1_2"));
    UIIngameTopController* top = scene.topBar;
    EXPECT_TRUE(top->txtMove->gameObject()->activeSelf());
    EXPECT_FALSE(top->txt5MoveForEffect->gameObject()->activeSelf());
    scene.storage->DecreaseMoveCount();
    EXPECT_FALSE(top->txtMove->gameObject()->activeSelf());
    EXPECT_TRUE(top->txt5MoveForEffect->gameObject()->activeSelf());
    EXPECT_EQ(top->txt5MoveForEffect->text(), "5");
}

TEST_F(TopGoalTest, GrantedMovesCountUpThenTheLabelReturns) {
    Start(Record(PlainRows(), 1, "b1_2"));
    UIIngameTopController* top = scene.topBar;
    // Spends the only move, so the count-up starts from 0.
    scene.storage->DecreaseMoveCount();
    // The stored count is raised first and the effect is then told how many were added: 3 stored
    // less 3 added makes it count 1, 2, 3.
    scene.storage->moveCount.SetValue(3);
    top->PlayAddMoveEffect(3);
    EXPECT_TRUE(top->FX_MovesUp_Stars->activeSelf());
    EXPECT_FALSE(top->txt5MoveForEffect->gameObject()->activeSelf());
    // Records each change once, with "-" while the counting label is hidden. The list therefore
    // shows the order, a missed or repeated number, and that the label is hidden before and after.
    std::vector<std::string> seen;
    for (int frame = 0; frame < 70; ++frame) {
        Step();
        const std::string now =
            top->NumMoves_MovesUp->gameObject()->activeSelf() ? top->NumMoves_MovesUp->text() : "-";
        if (seen.empty() || seen.back() != now)
            seen.push_back(now);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"-", "1", "2", "3", "-"}));
    EXPECT_FALSE(top->FX_MovesUp_Stars->activeSelf());
    // The warning label returns, not the plain one, because 3 is below the limit of five.
    EXPECT_TRUE(top->txt5MoveForEffect->gameObject()->activeSelf());
    EXPECT_EQ(top->txt5MoveForEffect->text(), "3");
}

TEST_F(TopGoalTest, ABurstOfArrivalsPulsesTheIconAndSoundsTheTickOnce) {
    Start(Record(PlainRows(), 12, "b1_2"));
    Step();
    UIIngameTopGoalItem* b1 = scene.topGoal->ItemOf("b1");
    ASSERT_NE(b1, nullptr);
    FX_GoalCollect* pulse = b1->collectEffect.Get();
    ASSERT_NE(pulse, nullptr);
    EXPECT_TRUE(pulse->IsStop);
    auto& audio = dynamic_cast<engine::SilentAudioBackend&>(engine::Audio::backend());
    audio.Clear();
    // Stands for one landed b1 piece. The goal is 2, so the third call below arrives at a goal
    // already reached.
    auto arrive = [] {
        LogicDispatcher::Signals()->UPDATE_GOAL_BLOCK_DISPLAY.Emit(GoalCollectingData{"b1", -1});
    };
    arrive();
    EXPECT_EQ(b1->txtCount->text(), "1");
    EXPECT_FALSE(pulse->IsStop);
    EXPECT_TRUE(pulse->collectParticle->activeSelf());
    // About 0.2 s, shorter than the pulse, so the next piece lands while the icon is still
    // pulsing.
    Step(12);
    arrive();
    EXPECT_TRUE(b1->doneMark->activeSelf());
    EXPECT_EQ(audio.Count(engine::AudioEventKind::Sound, "zk_sfx_ui_in_goal_complete"), 1u);
    Step(12);
    arrive();
    EXPECT_EQ(audio.Count(engine::AudioEventKind::Sound, "zk_sfx_ui_in_goal_complete"), 1u)
        << "a goal already reached only pulses";
    // The pulse ends 700 ms after the last arrival, not after the first.
    Step(30);
    // The last arrival was 30 frames ago, 0.5 s, but the first was 54 frames ago, 0.9 s: a pulse
    // timed from the first would have stopped by now.
    EXPECT_FALSE(pulse->IsStop);
    // Brings it to 44 frames, about 0.73 s, just past the 700 ms.
    Step(14);
    EXPECT_TRUE(pulse->IsStop);
    EXPECT_FALSE(pulse->collectParticle->activeSelf());
    // Arrivals that cut into a running pulse must not leave the icon enlarged or squashed.
    const engine::Vector3 rest = b1->icon->gameObject()->transform().localScale();
    EXPECT_FLOAT_EQ(rest.x, FX_GoalCollect::REST_SCALE);
    EXPECT_FLOAT_EQ(rest.y, FX_GoalCollect::REST_SCALE);
}

// The success popup's count-down of the moves left: about 0.75 s whatever their number, on the
// label that shows (the warning label from 5 down).
struct CountDownCase {
    int32_t moves;
    // Tells which of the two labels shows at the start and so has to count down.
    bool warning;
};

class MovesCountDownTest : public LevelPlayFixture, public ::testing::WithParamInterface<CountDownCase> {};

TEST_P(MovesCountDownTest, TheMovesLeftCountDownToZeroInAboutThreeQuartersOfASecond) {
    Start(Record(PlainRows(), GetParam().moves, "b1_2"));
    UIIngameTopController* top = scene.topBar;
    auto& audio = dynamic_cast<engine::SilentAudioBackend&>(engine::Audio::backend());
    audio.Clear();
    top->DeCreaseMoveCountPerform();
    // Get() on both sides gives the conditional one type, a plain Text pointer.
    engine::Text* shown = GetParam().warning ? top->txt5MoveForEffect.Get() : top->txtMove.Get();
    ASSERT_TRUE(shown->gameObject()->activeSelf());
    // 40 frames are about 0.67 s and the 10 below bring it to 0.83 s, so 0 has to appear between
    // the two, for 1 move as for 12.
    Step(40);
    EXPECT_NE(shown->text(), "0");
    Step(10);
    EXPECT_EQ(shown->text(), "0");
    EXPECT_EQ(audio.Count(engine::AudioEventKind::Sound, UIIngameTopController::COUNT_DOWN_SOUND),
              static_cast<size_t>(GetParam().moves));
    EXPECT_EQ(scene.storage->moveCount.Value(), GetParam().moves) << "only the display counts down";
}

// 12 passes five on its way down, yet the plain label it started on is the one that has to reach
// 0.
INSTANTIATE_TEST_SUITE_P(Moves, MovesCountDownTest,
                         ::testing::Values(CountDownCase{1, true}, CountDownCase{4, true},
                                           CountDownCase{12, false}));

TEST_F(TopGoalTest, LevelLabelHardBackgroundAndScoreBar) {
    // The level is changed before Start because the bar is built from it there.
    LevelData level = Record(PlainRows(), 12, "b1_2");
    level.gid = 17;
    level.isHardLevel = true;
    level.star_point_1 = 1000;
    level.star_point_2 = 2000;
    level.star_point_3 = 5000;
    Start(level);
    UIIngameTopController* top = scene.topBar;
    EXPECT_EQ(top->txtLevel->text(), "Level 17");
    EXPECT_TRUE(top->bgHardLevel->gameObject()->activeSelf());
    // The slider ends above the last star point, at 6000 for 5000, so reaching the third star does
    // not fill it.
    EXPECT_FLOAT_EQ(top->score->scoreSlider->maxValue, 6000.f);
}

TEST_F(TopGoalTest, ALevelWithoutGoalsShowsNoGoalItem) {
    // An empty goal string gives no items, and the moves label must still work.
    Start(Record(PlainRows(), 12, ""));
    EXPECT_TRUE(scene.topGoal->items.empty());
    EXPECT_EQ(scene.topBar->txtMove->text(), "12");
}

// What moves a goal icon on the screen, or the board point under it: the goal flights must aim at
// the icon after any of them, from the next frame on.
struct AnchorMove {
    const char* name;
    std::function<void(BoardScene&, UIIngameTopGoalItem&)> move;
    bool aimMoves = true;  // false: the aim is where it was (only the anchor was moved)
};

class GoalAnchorTest : public LevelPlayFixture, public ::testing::WithParamInterface<AnchorMove> {};

TEST_P(GoalAnchorTest, TheFlightsAimUnderTheIconAfterAMove) {
    Start(Record(PlainRows(), 12, "b1_2/b3_5"));
    Step(3);
    UIIngameTopGoalItem* b3 = scene.topGoal->ItemOf("b3");
    ASSERT_NE(b3, nullptr);
    // Works out both points anew on each call, so it holds after the icon, the camera or both have
    // moved.
    auto aimed = [&] {
        const engine::Vector3 target = GoalFlights::IconPosition("b3");
        const engine::Vector3 expected =
            scene.camera->ScreenToWorldPoint(b3->icon->gameObject()->transform().position());
        return std::abs(target.x - expected.x) < 1e-3f && std::abs(target.y - expected.y) < 1e-3f;
    };
    // Must hold before the move, or a later match would say nothing about following.
    ASSERT_TRUE(aimed());
    const engine::Vector3 before = GoalFlights::IconPosition("b3");
    GetParam().move(scene, *b3);
    Step(2);
    EXPECT_TRUE(aimed()) << "the anchor stayed behind";
    const engine::Vector3 after = GoalFlights::IconPosition("b3");
    // Also checks that the move had the effect it should: without this, a case whose move changed
    // nothing would pass.
    EXPECT_EQ(after.x != before.x || after.y != before.y, GetParam().aimMoves);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, GoalAnchorTest,
    ::testing::Values(
        AnchorMove{"TheIconItself",
                   [](BoardScene&, UIIngameTopGoalItem& item) {
                       // Moves the icon within the bar; the anchor on the board has to be worked
                       // out again from it.
                       item.icon->gameObject()->transform().Translate({40, -10, 0});
                   }},
        AnchorMove{"TheGoalRowScaled",
                   [](BoardScene& scene, UIIngameTopGoalItem&) {
                       scene.topGoal->goalRow.Get()->transform().set_localScale({1.5f, 1.5f, 1});
                   }},
        AnchorMove{"TheBarScaled",
                   [](BoardScene& scene, UIIngameTopGoalItem&) {
                       scene.topGoal->bar.Get()->transform().set_localScale({0.5f, 0.5f, 1});
                   }},
        AnchorMove{"TheCameraMoved",
                   [](BoardScene& scene, UIIngameTopGoalItem&) {
                       // Here the icon stays where it is on the screen, but the board point under
                       // it changes.
                       scene.camera->transform()->Translate({0.75f, -0.5f, 0});
                   }},
        AnchorMove{"TheCameraZoomed",
                   [](BoardScene& scene, UIIngameTopGoalItem&) { scene.camera->orthographicSize *= 1.25f; }},
        AnchorMove{"TheSceneRootMoved",
                   [](BoardScene& scene, UIIngameTopGoalItem&) {
                       scene.root->transform().Translate({2, 1, 0});
                   }},
        AnchorMove{"TheAnchorMovedBySomeoneElse",
                   [](BoardScene&, UIIngameTopGoalItem&) {
                       // Overwrites the anchor itself. The next frames have to put it back under
                       // the icon, so the aim ends where it began and aimMoves is false.
                       engine::GameObject* anchor = BlockBoard::Instance()->goalIcons["b3"].Get();
                       anchor->transform().set_localPosition({0, 0, 0});
                   },
                   false}),
    [](const ::testing::TestParamInfo<AnchorMove>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace levelplay
