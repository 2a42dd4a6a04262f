#pragma once
// The level cache, "cacheLevelData.dat": a window of at most 300 level records from the player's
// current level on, with the server's level-data version. The stored JSON holds exactly
// `currentLevelDataVersion` and `levelDataList`. A record fetched on its own
// (`lastDownloadedLevelData`) lives in memory only and wins over the list for its level.
//
// The window check works out which levels to ask for; the caller sends the request (through the
// message catalogue) and hands the reply to OnCompleteLoadNewLevels.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "data/defines/DefineValues.h"
#include "data/records/LevelData.h"
#include "framework/events/Signal.h"
#include "framework/util/DataContainerBase.h"

class GameLevelDataContainer : public VexaFramework::DataContainer<GameLevelDataContainer> {
public:
    static constexpr int32_t MaxLevelCountAtOnce = 300;

    struct LevelRange {
        int32_t from = 0;
        int32_t to = 0;
    };
    // Sends the new-levels request for [from, to] with the cached version; its completion gets the
    // records (none on a failure) and the server's version (the sent one on a failure).
    using LevelRequestSender = std::function<void(LevelRange range, int32_t cachedVersion,
                                                  std::function<void(std::vector<LevelData>, int32_t)> done)>;

    GameLevelDataContainer()
        : DataContainer(DefineValues::LevelDataCompression, DefineValues::DEF_LevelDataCacheFileName) {}

    int32_t currentLevelDataVersion = 0;
    std::vector<LevelData> levelDataList;
    std::optional<LevelData> lastDownloadedLevelData;  // not stored
    // Every record fetched on its own, as it arrives (the lobby's start button listens).
    VexaFramework::Signal<const LevelData&> levelDataFromServerSubject{"levelDataFromServerSubject"};

    // The record of level `nGid`, or null with an error line when the list has none (a record
    // fetched on its own answers for its level even then).
    const LevelData* GetLevelData(int32_t nGid) const;
    int32_t GetCurrentLevelDataVersion() const { return currentLevelDataVersion; }
    // The smallest and largest cached level id, -1 when the cache is empty.
    int32_t minLevelStored() const;
    int32_t maxLevelStored() const;

    // Trims the window for the server's version `serverGameLevelVersion`, the current level and
    // the maximum level, and answers the levels to ask for (none when the window is full).
    std::optional<LevelRange> CheckLevelData(int32_t serverGameLevelVersion, int32_t currentGID,
                                             int32_t maxLevelCountFromServer);
    // CheckLevelData, then the request through `send`; `onCompleted` runs after the reply or the
    // failure has been applied (at once when nothing is asked for).
    void CheckAndUpdateLevelData(int32_t serverGameLevelVersion, int32_t currentGID,
                                 int32_t maxLevelCountFromServer, const LevelRequestSender& send,
                                 std::function<void()> onCompleted = {});
    // Applies a reply of the new-levels request.
    void OnCompleteLoadNewLevels(const std::vector<LevelData>& newLevels, int32_t serverVersion);
    // A record fetched on its own.
    void UpdateLevelData(const LevelData& level) { lastDownloadedLevelData = level; }

    // Whether the stored fields (what the file holds) equal another container's.
    bool SameStoredFields(const GameLevelDataContainer& other) const {
        return currentLevelDataVersion == other.currentLevelDataVersion &&
               levelDataList == other.levelDataList;
    }
};
NESTWELL_JSON(GameLevelDataContainer, currentLevelDataVersion, levelDataList)
