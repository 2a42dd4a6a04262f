// The result check: win, loss, the turn going on, and the wait for goal pieces still flying.
#include <vector>

#include "LevelPlayFixture.h"
#include "board/effects/MapAppearAndDisAppearEffect.h"
#include "data/DataManager.h"
#include "level/flow/GameManager.h"
#include "level/flow/NestwellGlobalDataStorage.h"

namespace levelplay {
namespace {

// Drives the level's result check through scene.result and watches what it leaves behind: the
// current result and finish flag on GameManager, and the results announced through onResult.
// StartWith builds a level with given moves and goals and then hooks the listener, ReachAllGoals
// completes the goals without any flight, and Flyer makes bare objects that stand for pieces in
// the air. A result may be decided well before it is announced, so the tests look at both moments,
// stepping frames or landing pieces in between.
class ResultCheckTest : public LevelPlayFixture {
protected:
    void StartWith(int moves, const std::string& goals) {
        // A level is never recorded with 0 moves: for that case it starts with 1, and the decrease
        // below spends it.
        Start(Record(PlainRows(), moves > 0 ? moves : 1, goals));
        if (moves == 0)
            scene.storage->DecreaseMoveCount();
        // Hooked after Start, so a result announced during the start would not be recorded.
        scene.result->onResult = [this](CURRENT_LEVEL_RESULT r) { announced.push_back(r); };
    }
    void ReachAllGoals() {
        // Writes the remaining counts directly, so no goal signal or flight is involved. With no
        // goal codes the loop does nothing.
        for (const std::string& code : scene.storage->goalCodes) scene.storage->collectGoals.Set(code, 0);
    }
    engine::GameObject* Flyer(const std::string& name) { return engine::GameObject::Create(name); }

    // Kept in order with repeats, so comparing it with a one-element vector also proves a single
    // announcement.
    std::vector<CURRENT_LEVEL_RESULT> announced;
};

TEST_F(ResultCheckTest, GoalsReachedWinWhateverTheMovesAndALevelWithoutGoalsWinsAtOnce) {
    struct Case {
        const char* what;
        int moves;
        std::string goals;
        bool reach;
    };
    // The second case has 0 moves as well as its goals done, which proves that reached goals are
    // judged before spent moves.
    const Case cases[] = {{"no goals", 20, "", false}, {"goals done, 0 moves", 0, "b1_5/b2_3", true}};
    for (const Case& c : cases) {
        // Each case gets a world of its own, made current before Start so that its scene is built
        // there.
        engine::World local(&clock);
        local.MakeCurrent();
        announced.clear();
        StartWith(c.moves, c.goals);
        if (c.reach)
            ReachAllGoals();
        scene.result->execute({});
        EXPECT_EQ(GameManager::Instance()->currentResult(), CURRENT_LEVEL_RESULT::SUCCESS) << c.what;
        EXPECT_TRUE(GameManager::Instance()->level_finish()) << c.what;
        EXPECT_EQ(scene.gameManager->currentState(), IN_GAME_STATE::ENDING) << c.what;
        EXPECT_TRUE(announced.empty()) << c.what << ": the result shows 0.5 s later";
        // 40 frames of 1/60 s are about 0.67 s, enough to pass the 0.5 s delay.
        for (int i = 0; i < 40; ++i) local.StepFrame(1.0 / 60.0);
        EXPECT_EQ(GameManager::Instance()->currentResult(), CURRENT_LEVEL_RESULT::END) << c.what;
        EXPECT_EQ(announced, (std::vector<CURRENT_LEVEL_RESULT>{CURRENT_LEVEL_RESULT::SUCCESS})) << c.what;
        // The fixture's world becomes current again before local is destroyed at the end of this
        // pass.
        world.MakeCurrent();
    }
}

TEST_F(ResultCheckTest, GoalsOpenWithMovesLeftLetTheTurnComplete) {
    StartWith(3, "b1_5");
    scene.result->execute({});
    EXPECT_EQ(GameManager::Instance()->currentResult(), CURRENT_LEVEL_RESULT::DEFAULT);
    EXPECT_EQ(scene.gameManager->pendingDelayedSteps(), 1u) << "TURNCOMPLETE after 20 ms";
    Step(3);
    EXPECT_TRUE(TurnCompleteController::Current()->IsTurnComplete());
    EXPECT_TRUE(announced.empty());
}

TEST_F(ResultCheckTest, AWinDecidedWhilePiecesFlyWaitsForTheLastLandingAndRunsOnce) {
    StartWith(10, "b1_3");
    std::vector<engine::GameObject*> flyers = {Flyer("a"), Flyer("b"), Flyer("c"), Flyer("lost")};
    for (engine::GameObject* f : flyers) scene.result->AddCollectingEffect(f);
    ReachAllGoals();
    // The win is decided here with four pieces registered; only its opening is held back.
    scene.result->execute({});
    EXPECT_EQ(GameManager::Instance()->currentResult(), CURRENT_LEVEL_RESULT::SUCCESS);
    EXPECT_FALSE(GameManager::Instance()->level_finish()) << "nothing opens while pieces fly";

    // One piece is recycled by something else and never lands.
    engine::Destroy(flyers[3]);
    Step();
    // Two of the four have landed and one is lost, so the lock now hangs on flyers[2] alone.
    scene.result->RemoveCollectingEffect(flyers[0]);
    scene.result->RemoveCollectingEffect(flyers[1]);
    EXPECT_TRUE(scene.result->isLockResultPopUp);
    EXPECT_FALSE(GameManager::Instance()->level_finish());
    engine::Destroy(flyers[2]);  // the last piece lands after its object went back to its pool
    Step();
    // The landing is reported for an object already destroyed, and it must still release the lock.
    // The finish flag is checked without another frame, so the release itself opens the result.
    scene.result->RemoveCollectingEffect(flyers[2]);
    EXPECT_FALSE(scene.result->isLockResultPopUp);
    EXPECT_TRUE(GameManager::Instance()->level_finish());
    // A landing reported twice replays nothing.
    scene.result->RemoveCollectingEffect(flyers[2]);
    // Longer than the 0.5 s delay, so a replayed opening would have added a second entry.
    Step(40);
    EXPECT_EQ(announced, (std::vector<CURRENT_LEVEL_RESULT>{CURRENT_LEVEL_RESULT::SUCCESS}));
}

TEST_F(ResultCheckTest, MovesOutGiveTheLevelUpAndItFinishesWhenTheBoardHasGone) {
    StartWith(0, "b1_3");
    engine::GameObject* flyer = Flyer("piece");
    scene.result->AddCollectingEffect(flyer);
    scene.result->execute({});
    EXPECT_EQ(GameManager::Instance()->currentResult(), CURRENT_LEVEL_RESULT::FAIL);
    EXPECT_TRUE(announced.empty());
    // The only piece lands and the held loss runs inside this call: it is announced with no frame
    // stepped, unlike a win.
    scene.result->RemoveCollectingEffect(flyer);
    EXPECT_EQ(GameManager::Instance()->currentResult(), CURRENT_LEVEL_RESULT::END);
    EXPECT_EQ(announced, (std::vector<CURRENT_LEVEL_RESULT>{CURRENT_LEVEL_RESULT::FAIL}));
    EXPECT_FALSE(scene.gameManager->IsLevelFinish) << "the board disappears first";
    ASSERT_TRUE(RunUntil([&] { return scene.gameManager->IsLevelFinish; }, 300));
    EXPECT_TRUE(GameManager::Instance()->level_finish());
    // One cell is taken as a sample of the board that has disappeared.
    EXPECT_FALSE(Cell(4, 4)->gameObject()->activeSelf());
}

TEST_F(ResultCheckTest, TheForcedLossRecordsTheLossAndEndsTheLevelWithoutOffers) {
    StartWith(10, "b1_3");
    engine::Destroy(scene.appearEffect);
    Step();
    const int32_t lossesBefore = DataManager::StatisticInfo().current_level_fail_count;
    // Ten moves are left and the goal is open, so the loss comes from this call alone and not from
    // the usual check.
    scene.result->ForceGameOverOnCantShuffle();
    EXPECT_EQ(GameManager::Instance()->currentResult(), CURRENT_LEVEL_RESULT::END);
    EXPECT_TRUE(GameManager::Instance()->level_finish());
    EXPECT_EQ(announced, (std::vector<CURRENT_LEVEL_RESULT>{CURRENT_LEVEL_RESULT::FAIL}));
    EXPECT_EQ(DataManager::StatisticInfo().current_level_fail_count, lossesBefore + 1);
    EXPECT_EQ(DataManager::StatisticInfo().current_level_success_count, 0);
    EXPECT_EQ(NestwellGlobalDataStorage::Instance()->result, 2);
    ASSERT_FALSE(scene.storage->BigQueriesDatas().empty());
    EXPECT_EQ(scene.storage->BigQueriesDatas().back().action, static_cast<int32_t>(BIGQUERY_ACTION::FAIL));
    EXPECT_TRUE(scene.gameManager->IsLevelFinish) << "with no board effect there is nothing to wait for";
    scene.result->ForceGameOverOnCantShuffle();
    EXPECT_EQ(DataManager::StatisticInfo().current_level_fail_count, lossesBefore + 1) << "counted once";
}

}  // namespace
}  // namespace levelplay
