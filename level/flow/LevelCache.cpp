/*
 * Fronts DataManager's level store: it finds the current level's record, hands server version
 * checks to the store together with the network sender, and announces records that arrive.
 */
#include "level/flow/LevelCache.h"

#include "data/DataManager.h"
#include "net/NetworkMessageFunctions.h"

const LevelData* LevelCache::GetNowLevelData() {
    return DataManager::LevelData().GetLevelData(DataManager::UserInfo().GetCurrentGameLevel());
}

void LevelCache::CheckAndUpdateLevelData(int32_t serverGameLevelVersion, int32_t currentGID,
                                         int32_t maxLevelCountFromServer) {
    // The null pointer becomes an empty std::function, meaning no completion callback.
    CheckAndUpdateLevelDataFrom(serverGameLevelVersion, currentGID, maxLevelCountFromServer, nullptr);
}

void LevelCache::CheckAndUpdateLevelDataFrom(int32_t serverGameLevelVersion, int32_t currentGID,
                                             int32_t maxLevelCountFromServer,
                                             std::function<void()> OnCompletedFunction) {
    DataManager::LevelData().CheckAndUpdateLevelData(
        serverGameLevelVersion, currentGID, maxLevelCountFromServer,
        VexaFramework::Network::NetworkMessageFunctions::LevelRequestSender(),
        std::move(OnCompletedFunction));
}

void LevelCache::UpdateLevelData(const LevelData& level) {
    GameLevelDataContainer& cache = DataManager::LevelData();
    cache.UpdateLevelData(level);
    // Emitted after the store's update call, so a listener that reads the store does not run ahead
    // of it.
    cache.levelDataFromServerSubject.Emit(level);
}
