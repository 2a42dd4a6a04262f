/*
 * Decides whether to offer boosters after a failed level, from the run of failures, the lives left
 * and the level's record. A positive answer also stores the level in the statistics, so asking is
 * not free of side effects. Without in-level storage the answer is false.
 */
#include "level/items/BoosterRecommendPopUpChecker.h"

#include "data/DataManager.h"
#include "data/records/GameOptionInfo.h"
#include "data/records/LevelData.h"
#include "data/records/UserInfoContainer.h"
#include "data/records/UserStatisticInfo.h"
#include "level/flow/IngameDataStorage.h"

bool BoosterRecommendPopUpChecker::Check() {
    const IngameDataStorage* storage = IngameDataStorage::Instance();
    return storage && Check(storage->loadedLevelData);
}

bool BoosterRecommendPopUpChecker::Check(const LevelData& level) {
    UserStatisticInfo& statistics = DataManager::StatisticInfo();
    const int32_t gid = level.gid;
    if (gid < GameOptionInfo::recommend_booster_level())
        return false;
    const int32_t failsInARow = statistics.level_fail_continue_count;
    // The first test is needed because 0 % 3 is also 0; failures 3, 6 and 9 qualify.
    const bool everyThird = failsInARow > 0 && failsInARow % 3 == 0;
    // The remembered level blocks only this reason; every third failure still offers on the same
    // level.
    const bool hardWithLastLife = level.isHardLevel && DataManager::UserInfo().lifeData.life_count == 1 &&
                                  gid != statistics.boosterRecommendLastLevel;
    if (!everyThird && !hardWithLastLife)
        return false;
    statistics.boosterRecommendLastLevel = gid;
    return true;
}
