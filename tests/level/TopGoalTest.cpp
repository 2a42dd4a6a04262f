// The plain in-level top bar: goals and moves as the level's state and the goal signal say.
#include "LevelPlayFixture.h"
#include "board/BlockBoard.h"
#include "board/GoalFlights.h"
#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "framework/SignalManager.h"
#include "framework/SignalTypes.h"
#include "level/UIIngameTopGoal.h"
#include "level/UIIngameTopGoalItem.h"

namespace levelplay {
namespace {

class TopGoalTest : public LevelPlayFixture {};

TEST_F(TopGoalTest, TheBarCountsGoalsDownAndMarksThemDone) {
    Start(Record(PlainRows(), 12, "b1_2/b3_5"));
    UIIngameTopGoal* top = scene.topGoal;
    ASSERT_NE(top, nullptr);
    EXPECT_NE(scene.gameManager->findController<UIIngameTopGoal>(), nullptr)
        << "the bar is a level controller";
    Step();
    ASSERT_EQ(top->items.size(), 2u);
    EXPECT_EQ(top->txtMove->text(), "Moves 12");
    UIIngameTopGoalItem* b1 = top->ItemOf("b1");
    ASSERT_NE(b1, nullptr);
    EXPECT_EQ(b1->txtCount->text(), "2");
    EXPECT_EQ(top->goalICons.size(), 2u);
    EXPECT_EQ(top->goalICons["b3"].Get(), top->ItemOf("b3")->icon->gameObject());

    // The goal flights aim at the board point under the icon, above the board.
    ASSERT_TRUE(BlockBoard::Instance()->goalIcons.count("b1"));
    const engine::Vector3 target = GoalFlights::IconPosition("b1");
    const engine::Vector3 expected =
        scene.camera->ScreenToWorldPoint(b1->icon->gameObject()->transform().position());
    EXPECT_NEAR(target.x, expected.x, 1e-3f);
    EXPECT_NEAR(target.y, expected.y, 1e-3f);
    EXPECT_GT(target.y, 8.0f);

    SignalManager<GoalCollectingData>::Notify(SignalTypes::UPDATE_GOAL_BLOCK_DISPLAY, {"b1", -1});
    EXPECT_EQ(b1->txtCount->text(), "1");
    EXPECT_FALSE(b1->doneMark->activeSelf());
    SignalManager<GoalCollectingData>::Notify(SignalTypes::UPDATE_GOAL_BLOCK_DISPLAY, {"b1", -1});
    EXPECT_TRUE(b1->doneMark->activeSelf());
    EXPECT_FALSE(b1->txtCount->gameObject()->activeSelf()) << "the number hides once the goal is reached";
    EXPECT_EQ(top->ItemOf("b3")->count, 5) << "other goals are untouched";

    scene.storage->DecreaseMoveCount();
    EXPECT_EQ(top->txtMove->text(), "Moves 11");
}

}  // namespace
}  // namespace levelplay
