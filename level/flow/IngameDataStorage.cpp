/*
 * Holds the running level's counters and turns play events into goal progress and analytics rows.
 * LevelStart copies the goal targets into the remaining counts and sets the starting moves, so
 * goalBlocks must be filled before it runs. During play DecreaseMoveCount, CollectGoal and
 * SetSplashGoalCount change those values, and SaveBigqueryData copies them into a row, with goals
 * in the order of goalCodes.
 */
#include "level/flow/IngameDataStorage.h"

#include <algorithm>

#include "board/model/MapDataManager.h"
#include "board/turn/LogicDispatcher.h"
#include "data/DataManager.h"
#include "data/records/DynamicBalancingData.h"
#include "framework/services/CrashManager.h"
#include "level/flow/NestwellGlobalDataStorage.h"

IngameDataStorage::IngameDataStorage() {
    _instance = this;
}

void IngameDataStorage::LevelStart(const LevelData& levelData, const MoveBalancing& balancing) {
    loadedLevelData = levelData;
    // The unbalanced count goes in first, because the delta found below is added to this value.
    moveCount.SetValue(levelData.move);
    currentGameModeID = levelData.game_mode;
    IS_ALREADY_SUCCESS = false;

    goalCodes.clear();
    collectGoals.clear();
    for (const auto& [code, count] : goalBlocks) {
        collectGoals.Set(code, count);
        goalCodes.push_back(code);
    }

    int32_t delta = 0;
    int32_t streak = 0;
    bool isFailUser = false;
    // A win streak takes precedence: the fail count is read only when no win is recorded, and with
    // neither the delta stays 0.
    if (balancing.current_level_success_count > 0) {
        streak = balancing.current_level_success_count;
    } else if (balancing.current_level_fail_count > 0) {
        streak = balancing.current_level_fail_count;
        isFailUser = true;
    }
    if (streak > 0) {
        if (balancing.tables)
            delta = balancing.tables->GetDynamicBalancingMoveCount(levelData.gid, streak, isFailUser);
        _log.LogError("원래 무브 카운트 : " + std::to_string(moveCount.Value()));
        _log.LogError("조절된 무브 카운트 : " + std::to_string(moveCount.Value() + delta));
    }
    // With 3 moves and a delta of -5 this gives max(1, -2) = 1.
    moveCount.SetValue(std::max(1, moveCount.Value() + delta));

    rowUid = DataManager::GetTVUID();
    rowNation = VexaFramework::DeviceInfo::Gather().systemLanguage;
    rowPlayCount = DataManager::StatisticInfo().current_level_try_count;
    if (NestwellGlobalDataStorage::HasInstance()) {
        NestwellGlobalDataStorage::Instance()->add_50_percent = 0;
        NestwellGlobalDataStorage::Instance()->add_100_percent = 0;
    }
}

void IngameDataStorage::DecreaseMoveCount() {
    const int32_t next = moveCount.Value() - 1;
    moveCount.SetValue(next < 0 ? 0 : next);
}

bool IngameDataStorage::IsCollectingComplete(std::string_view code) const {
    if (!IsGoalBlock(code))
        return false;
    // A goal with no remaining entry, as before LevelStart has copied the targets, is reported as
    // not complete.
    const int32_t* remaining = collectGoals.Find(code);
    return remaining != nullptr && *remaining <= 0;
}

void IngameDataStorage::CollectGoal(std::string_view code, bool isDisplayUpdateRightNow) {
    if (!IsGoalBlock(code))
        return;
    int32_t* remaining = collectGoals.Find(code);
    if (remaining) {
        *remaining -= 1;
        if (*remaining <= 0)
            *remaining = 0;
    }
    // This only raises the flag; a later SetSplashGoalCount above 0 does not lower it, while
    // LevelStart does.
    if (AllGoalsDone())
        IS_ALREADY_SUCCESS = true;
    if (isDisplayUpdateRightNow)
        if (BoardSignals* signals = LogicDispatcher::Signals())
            signals->UPDATE_GOAL_BLOCK_DISPLAY.Emit(GoalCollectingData{std::string(code), -1});
}

void IngameDataStorage::SetSplashGoalCount(int32_t count) {
    collectGoals.Set(GameDefine::TILE_SPLASH_CODE, count);
}

void IngameDataStorage::SaveBigqueryData(BIGQUERY_ACTION action) {
    IngamePlayDataBigQuery row;
    row.uid = rowUid;
    row.gid = loadedLevelData.gid;
    // SetTime builds the session id from row.uid, so uid must be assigned before this call.
    row.SetTime(utcNow ? utcNow() : VexaFramework::UtcNow());
    row.nation = rowNation;
    row.last_update_date = loadedLevelData.last_update_date;
    row.play_count = rowPlayCount;
    row.move = moveCount.Value();
    row.action = static_cast<int32_t>(action);
    if (const MapDataManager* map = MapDataManager::Instance())
        row.obs_count = map->GetAllObsCountForBigquery();
    // These are pointers into the row's own fields, so the row may be moved into the list only
    // after the loop has written through them.
    const auto codes = row.GoalCodes();
    const auto counts = row.GoalCounts();
    const size_t places = std::min(goalCodes.size(), IngamePlayDataBigQuery::GOAL_PLACES);
    for (size_t i = 0; i < places; ++i) {
        *codes[i] = goalCodes[i];
        if (const int32_t* remaining = collectGoals.Find(goalCodes[i]))
            *counts[i] = *remaining;
    }
    bigQueriesDatas.push_back(std::move(row));
}

// An empty table passes as done, since no count is above 0.
bool IngameDataStorage::AllGoalsDone() const {
    for (const auto& [code, count] : collectGoals)
        if (count > 0)
            return false;
    return true;
}
