#pragma once
// The player's special episode progress, "cacheSpecialEpisodeProgress.dat" and the reply of the
// special progress message: the special room shown and one record per special episode in the
// server's order (the order of the special select window). No rent, no episode type.
#include <cstdint>
#include <vector>

#include "data/DefineValues.h"
#include "data/EpisodeProgressInfo.h"
#include "framework/DataContainerBase.h"

class SpecialEpisodeProgressContainer : public VexaFramework::DataContainer<SpecialEpisodeProgressContainer> {
public:
    // The special episode a player without one is shown (number 2001, part 1).
    static constexpr int32_t DefaultEpisodeCode = 20011;

    SpecialEpisodeProgressContainer()
        : DataContainer(DefineValues::EpisodeProgressCompression,
                        DefineValues::DEF_SpecialEpisodeProgressCacheFileName) {}

    int32_t currentEpisodeCode = 0;
    int32_t lastEpisodeCode = 0;
    int32_t finalEpisodeCode = 0;
    std::vector<EpisodeProgressInfo> episodeProgressInfo;

    int32_t currentEpisodeNo() const { return currentEpisodeCode / 10; }
    int32_t currentEpisodeSubNo() const { return currentEpisodeCode % 10; }
    EpisodeProgressInfo* GetEpisodeInfo(int32_t episodeCode);
    const EpisodeProgressInfo* GetEpisodeInfo(int32_t episodeCode) const;
    EpisodeProgressInfo* CurrentEpisodeProgressInfo() { return GetEpisodeInfo(currentEpisodeCode); }
    int32_t GetPlacedSlotCount() const;
    int32_t GetCurrentEpisodeIndex() const;
    bool IsThisEpisodeCleared() const { return true; }
    bool HasNewEpisode() const { return true; }

private:
    int32_t IndexOf(int32_t episodeCode) const;
};
NESTWELL_JSON(SpecialEpisodeProgressContainer, currentEpisodeCode, lastEpisodeCode, finalEpisodeCode,
              episodeProgressInfo)
