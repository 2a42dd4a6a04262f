// The in-level state: moves with balancing, goals and their remaining counts, the splash goal.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "board/turn/LogicDispatcher.h"
#include "data/records/DynamicBalancingData.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "level/flow/IngameDataStorage.h"
#include "level/flow/ScoreManager.h"

namespace {

// Checks the storage that holds a level's moves and goals while it is played, without building a
// board. SetUp adds the storage and a dispatcher, whose goal signal is copied into a list so that
// tests can see which collections reach the display. Start enters the goals and then starts the
// level from the record. From there goalBlocks keeps the counts asked for, while collectGoals
// counts down what remains. The score manager has a test of its own at the end.
class IngameDataStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        storage = engine::GameObject::Create("Ingame")->AddComponent<IngameDataStorage>();
        // The board scene's dispatcher carries the goal display's signal.
        auto* dispatcher = engine::GameObject::Create("GameManager")->AddComponent<LogicDispatcher>();
        listener = dispatcher->signals.UPDATE_GOAL_BLOCK_DISPLAY.Connect(
            [this](const GoalCollectingData& d) { displayed.emplace_back(d.code, d.decreaseCount); });
        record.gid = 16;
        record.move = 20;
        record.game_mode = GameDefine::COLLECT_MODE;
    }

    void Start(std::initializer_list<std::pair<const char*, int32_t>> goals,
               IngameDataStorage::MoveBalancing balancing = {}) {
        // The goals go in before LevelStart, which takes the codes and the remaining counts from
        // them.
        for (auto [code, count] : goals) storage->goalBlocks.Set(code, count);
        storage->LevelStart(record, balancing);
    }

    // Declared first and so destroyed last: the signal's listener and the list it writes to go
    // before the world that holds the dispatcher.
    engine::World world;
    IngameDataStorage* storage = nullptr;
    LevelData record;
    std::vector<std::pair<std::string, int32_t>> displayed;
    VexaFramework::Connection listener;
};

// Every row of both tables holds 1, 2, ..., 10.
DynamicBalancingTables Tables() {
    DynamicBalancingTables t;
    for (int r = 0; r < 15; ++r) {
        // As the rows are alike, a result shows which streak entry was taken but not which row.
        DynamicBalancingData row{r, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
        t.gameMoveFail.push_back(row);
        t.gameMoveSuccess.push_back(row);
    }
    return t;
}

}  // namespace

TEST_F(IngameDataStorageTest, LevelStartTakesTheRecordAndTheGoals) {
    EXPECT_EQ(IngameDataStorage::Instance(), storage);
    EXPECT_TRUE(storage->IsTileMode());  // until the level starts
    record.game_mode = GameDefine::BRING_DOWN_MODE;
    Start({{"brf", 3}, {"b2", 10}});
    EXPECT_TRUE(storage->IsBringDownMode());
    EXPECT_FALSE(storage->IsCollectMode());
    EXPECT_EQ(storage->moveCount.Value(), 20);
    EXPECT_EQ(storage->goalCodes, (std::vector<std::string>{"brf", "b2"}));
    EXPECT_EQ(*storage->collectGoals.Find("brf"), 3);
    EXPECT_EQ(storage->loadedLevelData.gid, 16);
}

TEST_F(IngameDataStorageTest, MoveBalancingByStreak) {
    const DynamicBalancingTables tables = Tables();
    struct Case {
        int32_t wins, losses, moves;
    };
    // Level 16 uses row 1; a win streak takes moves away, a loss streak adds them; wins first.
    for (const Case& c : {Case{3, 0, 17}, Case{0, 4, 24}, Case{2, 5, 18}, Case{0, 0, 20}, Case{12, 0, 10}}) {
        // Each start takes the record's 20 moves afresh, so the cases do not add up on the shared
        // storage.
        storage->LevelStart(record, {c.wins, c.losses, &tables});
        EXPECT_EQ(storage->moveCount.Value(), c.moves) << c.wins << " wins, " << c.losses << " losses";
    }
    // Without tables the record's moves stand.
    storage->LevelStart(record, {3, 0, nullptr});
    EXPECT_EQ(storage->moveCount.Value(), 20);
}

TEST_F(IngameDataStorageTest, MovesFallToZeroAndTellTheirObservers) {
    record.move = 2;
    Start({{"b1", 1}});
    std::vector<int32_t> seen;
    const engine::Disposable subscription =
        storage->moveCount.Subscribe([&](int32_t m) { seen.push_back(m); });
    storage->DecreaseMoveCount();
    storage->DecreaseMoveCount();
    storage->DecreaseMoveCount();  // held at 0: no change, nobody told
    EXPECT_EQ(storage->moveCount.Value(), 0);
    EXPECT_EQ(seen, (std::vector<int32_t>{2, 1, 0}));  // the value at subscribing, then each change
    // The callback writes to a local list and the storage outlives this test body, so the
    // subscription ends before the list does.
    subscription.Dispose();
}

TEST_F(IngameDataStorageTest, CollectGoalCountsDownAndMarksTheWin) {
    Start({{"b1", 2}, {"ot", 1}});
    // The second argument says whether the display is told at once; the remaining count drops
    // either way.
    storage->CollectGoal("b3", true);  // not a goal
    EXPECT_TRUE(displayed.empty());

    storage->CollectGoal("b1", false);  // a flying piece: the display waits for it
    EXPECT_EQ(*storage->collectGoals.Find("b1"), 1);
    EXPECT_TRUE(displayed.empty());
    storage->CollectGoal("ot", true);
    EXPECT_EQ(displayed, (std::vector<std::pair<std::string, int32_t>>{{"ot", -1}}));
    EXPECT_TRUE(storage->IsCollectingComplete("ot"));
    EXPECT_FALSE(storage->IsCollectingComplete("b1"));
    // A code that is no goal is not complete either, although nothing of it is left to collect.
    EXPECT_FALSE(storage->IsCollectingComplete("b3"));
    EXPECT_FALSE(storage->IS_ALREADY_SUCCESS);

    // The win is marked by the call that brings the last open goal to 0, since "ot" was already
    // done.
    storage->CollectGoal("b1", true);
    EXPECT_TRUE(storage->IS_ALREADY_SUCCESS);
    storage->CollectGoal("b1", true);  // a goal collected after it is done stays at 0
    EXPECT_EQ(*storage->collectGoals.Find("b1"), 0);
    EXPECT_EQ(*storage->goalBlocks.Find("b1"), 2);
}

TEST_F(IngameDataStorageTest, SplashGoalIsSetByTheBoard) {
    record.game_mode = GameDefine::SPLASH_MODE;
    Start({{"tsp", 1}});
    EXPECT_TRUE(storage->IsSpashMode());
    // Replaces the remaining count of 1 with 53 and leaves the goal as entered in goalBlocks;
    // collecting then goes on from the new number.
    storage->SetSplashGoalCount(53);
    EXPECT_EQ(*storage->collectGoals.Find("tsp"), 53);
    EXPECT_EQ(*storage->goalBlocks.Find("tsp"), 1);
    storage->CollectGoal("tsp", true);
    EXPECT_EQ(*storage->collectGoals.Find("tsp"), 52);
}

TEST_F(IngameDataStorageTest, InstanceGoesWithItsStorage) {
    auto* second = engine::GameObject::Create("Other")->AddComponent<IngameDataStorage>();
    EXPECT_EQ(IngameDataStorage::Instance(), second);
    engine::DestroyImmediate(second->gameObject());
    // The first storage is still alive, but Instance does not fall back to it once the newer one
    // is gone.
    EXPECT_EQ(IngameDataStorage::Instance(), nullptr);
}

TEST(ScoreManagerTest, AddsUpAndCompletesAtLevelFinish) {
    engine::World world;
    // Nothing was added to the world beforehand, so the instance is made on demand.
    ScoreManager* score = ScoreManager::Instance();
    ASSERT_NE(score, nullptr);
    std::vector<int32_t> seen;
    bool completed = false;
    score->totalScore.Subscribe([&](int32_t v) { seen.push_back(v); }, [&] { completed = true; });
    score->AddScore(30);
    score->AddScore(12);
    EXPECT_EQ(score->totalScore.Value(), 42);
    score->LevelFinish();
    EXPECT_TRUE(completed);
    score->AddScore(1);  // still counted, nobody told
    // The subscriber hears the starting 0 and each sum up to the finish; the point added after
    // completion does not reach it.
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 30, 42}));
}
