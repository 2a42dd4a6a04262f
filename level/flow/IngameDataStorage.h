#pragma once
// The state of the level being played: the record, the game mode, the remaining moves, the
// goals with their target and remaining counts, the clear coins and the per-level counters the
// level-end report carries. One per board scene, published through `Instance`.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "board/content/GoalTable.h"
#include "data/defines/GameDefine.h"
#include "data/records/LevelData.h"
#include "engine/core/Component.h"
#include "engine/reactive/ReactiveProperty.h"
#include "framework/services/TLog.h"
#include "framework/util/DateTime.h"
#include "level/flow/IngamePlayDataBigQuery.h"

struct DynamicBalancingTables;

class IngameDataStorage : public engine::Component {
public:
    IngameDataStorage();

    // The storage of the running board scene (the last one made), or null once it is gone.
    static IngameDataStorage* Instance() { return _instance.Get(); }

    int32_t currentGameModeID = GameDefine::TILE_MODE;  // until the level starts
    LevelData loadedLevelData;
    engine::ReactiveProperty<int32_t> moveCount;  // remaining moves
    GoalTable goalBlocks;                         // target count per goal, filled by the level parser
    GoalTable collectGoals;                       // remaining count per goal
    std::vector<std::string> goalCodes;           // the goal codes in the order of goalBlocks
    int32_t bringDownMaxCount = 0;
    int32_t totalCoin = 0;
    // Uses in this level of the in-level items 2, 3, 4, 5 (hammer, vertical rocket, bomb,
    // horizontal rocket).
    int32_t ingameItem1 = 0;
    int32_t ingameItem2 = 0;
    int32_t ingameItem3 = 0;
    int32_t ingameItem4 = 0;
    int32_t addMove3 = 0;  // +3-move advertisements watched after running out of moves
    int32_t addMove5 = 0;  // +5-move purchases after running out of moves
    // The start slide's free-booster offer writes its booster here; nothing reads it yet.
    std::array<int32_t, 3> UseStartItems{};
    // Set once every remaining count is 0 or less: the level is won before its result check.
    bool IS_ALREADY_SUCCESS = false;

    // The player's streaks and the server's balancing tables, as move balancing reads them.
    struct MoveBalancing {
        int32_t current_level_success_count = 0;  // levels won in a row
        int32_t current_level_fail_count = 0;     // levels lost in a row
        const DynamicBalancingTables* tables = nullptr;
    };

    // What the analytics rows stamp: the clock (UTC; the system clock unless set), the player's
    // id, the device language and the tries of this level in a row. LevelStart reads the last
    // three from the player record and the device; tests may set them after it.
    std::function<VexaFramework::DateTime()> utcNow;
    std::string rowUid;
    std::string rowNation;
    int32_t rowPlayCount = 0;

    // Takes the record, its moves and mode, fills the remaining counts from goalBlocks (set by
    // the level parser before), and balances the starting moves by the player's streak: the
    // balanced moves are never below 1, whatever the server's rows say.
    void LevelStart(const LevelData& levelData, const MoveBalancing& balancing);
    // One move spent; the moves never go below 0.
    void DecreaseMoveCount();

    bool IsCollectMode() const { return currentGameModeID == GameDefine::COLLECT_MODE; }
    bool IsBringDownMode() const { return currentGameModeID == GameDefine::BRING_DOWN_MODE; }
    bool IsTileMode() const { return currentGameModeID == GameDefine::TILE_MODE; }
    bool IsSpashMode() const { return currentGameModeID == GameDefine::SPLASH_MODE; }

    bool IsGoalBlock(std::string_view code) const { return goalBlocks.Contains(code); }
    // The code is a goal and none of it is left to collect.
    bool IsCollectingComplete(std::string_view code) const;
    // One piece of a goal collected: its remaining count falls by one (never below 0); when
    // every goal is then done the level is marked as won in advance; with
    // `isDisplayUpdateRightNow` the goal display counts down at once (the signal
    // UPDATE_GOAL_BLOCK_DISPLAY with the code and -1), otherwise the caller raises that signal
    // when its flying piece lands. A code that is no goal changes nothing.
    void CollectGoal(std::string_view code, bool isDisplayUpdateRightNow);
    // The remaining count of the splash goal "tsp" becomes `count` (the cells still to paint).
    void SetSplashGoalCount(int32_t count);

    // Appends one analytics row for the current moment of the level: the action, the level id,
    // the moves left, the first four goals with their remaining counts and the obstacle hits
    // still on the board (none when the board registry is gone).
    void SaveBigqueryData(BIGQUERY_ACTION action);
    // The rows of this try, oldest first; a new board scene starts a new list.
    const std::vector<IngamePlayDataBigQuery>& BigQueriesDatas() const { return bigQueriesDatas; }

private:
    bool AllGoalsDone() const;

    std::vector<IngamePlayDataBigQuery> bigQueriesDatas;

    VexaFramework::TLog _log{"IngameDataStorage"};
    static inline engine::WeakRef<IngameDataStorage> _instance;
};
