#pragma once
// Level play's side of the level cache (data's GameLevelDataContainer, "cacheLevelData.dat"):
// the record of the player's current level, the window kept ahead of it with the missing levels
// asked of the server through the message catalogue, and a record fetched on its own, published
// for the lobby's start button.
//
//   if (!LevelCache::GetNowLevelData())
//       LevelCache::CheckAndUpdateLevelData(GameOptionInfo::GameLevelVersion(), level,
//       GameOptionInfo::MaxLevel());
#include <cstdint>
#include <functional>

#include "data/records/LevelData.h"

class LevelCache {
public:
    // The cached record of the player's current level (limited to the server's maximum), or null.
    static const LevelData* GetNowLevelData();
    // Trims the window and asks the server for the missing levels; the reply is applied to the
    // cache (a failed request changes nothing).
    static void CheckAndUpdateLevelData(int32_t serverGameLevelVersion, int32_t currentGID,
                                        int32_t maxLevelCountFromServer);
    // The same; `OnCompletedFunction` runs once the reply (or its failure) has been applied.
    static void CheckAndUpdateLevelDataFrom(int32_t serverGameLevelVersion, int32_t currentGID,
                                            int32_t maxLevelCountFromServer,
                                            std::function<void()> OnCompletedFunction);
    // A record fetched on its own: kept as the cache's last download and raised on the
    // container's levelDataFromServerSubject.
    static void UpdateLevelData(const LevelData& level);
};
