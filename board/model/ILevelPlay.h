#pragma once
// What the board and its pieces read and tell of the level being played, and nothing more: the
// game mode, the record the board is built from, the goals, the moves, the analytics row of a
// swap, the result check's entry points, the in-level tutorial's touch rules, the start boosters
// still waiting and the in-level item in use. Level play implements it (GameManager); the board
// reaches it through LogicDispatcher::Level(). Every call that crosses from the board up into
// level play goes through here.
#include <cstdint>
#include <string_view>

#include "board/content/BigqueryAction.h"
#include "board/content/GoalTable.h"
#include "board/model/LevelResult.h"

struct LevelData;
class TileSlot;
namespace engine {
class Object;
}

class ILevelPlay {
public:
    virtual ~ILevelPlay() = default;

    // Game mode and record.
    virtual bool IsCollectMode() const = 0;
    virtual bool IsBringDownMode() const = 0;
    virtual bool IsTileMode() const = 0;
    virtual bool IsSpashMode() const = 0;
    virtual const LevelData& loadedLevelData() const = 0;

    // Goals: target counts, remaining counts, collecting one piece, the splash goal.
    virtual const GoalTable& goalBlocks() const = 0;
    virtual const GoalTable& collectGoals() const = 0;
    virtual int32_t bringDownMaxCount() const = 0;
    virtual bool IsGoalBlock(std::string_view code) const = 0;
    virtual bool IsCollectingComplete(std::string_view code) const = 0;
    virtual void CollectGoal(std::string_view code, bool isDisplayUpdateRightNow) = 0;
    virtual void SetSplashGoalCount(int32_t count) = 0;

    // Moves and the analytics row of a swap.
    virtual int32_t moveCount() const = 0;
    virtual void DecreaseMoveCount() = 0;
    virtual void SaveBigqueryData(BIGQUERY_ACTION action) = 0;

    // The result check: its state, goal flights that hold the result, the forced loss.
    virtual CURRENT_LEVEL_RESULT currentResult() const = 0;
    virtual bool level_finish() const = 0;
    virtual void AddCollectingEffect(engine::Object* effect) = 0;
    virtual void RemoveCollectingEffect(engine::Object* effect) = 0;
    virtual void ForceGameOverOnCantShuffle() = 0;

    // The in-level tutorial (true / false / nothing while no tutorial runs).
    virtual bool CheckTouchEnableTile(TileSlot* cell) = 0;
    virtual bool IsTutorialActionStep() const = 0;     // the current step asks for a swap
    virtual bool IsTutorialWaitWhileDrop() const = 0;  // the current step waits for the drops
    virtual void CompleteCurrentTutorial(bool wait) = 0;
    virtual void DropCompleteAndCheckNextTutorial() = 0;

    // Start boosters still waiting after a player's turn; the selected in-level item.
    virtual void RunRemainBoostersOnTurnComplete() = 0;
    virtual void UseItem(TileSlot* cell) = 0;
};
