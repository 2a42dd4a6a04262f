#pragma once
// The player's career episode progress, "cacheEpisodeProgress.dat" and the reply of the episode
// progress message: the episode shown, the highest reached, the rent income, and one record per
// career episode in the server's order (the order of episodes).
//
// The room and decoration operations that need an episode's design data belong to the meta game;
// this is the stored shape and the queries on it.
#include <cstdint>
#include <vector>

#include "data/DefineValues.h"
#include "data/EpisodeProgressInfo.h"
#include "data/EpisodeType.h"
#include "framework/DataContainerBase.h"

class EpisodeProgressContainer : public VexaFramework::DataContainer<EpisodeProgressContainer> {
public:
    EpisodeProgressContainer()
        : DataContainer(DefineValues::EpisodeProgressCompression,
                        DefineValues::DEF_EpisodeProgressCacheFileName) {}

    EPISODE_TYPE episodeType = EPISODE_TYPE::CAREER;
    int32_t currentEpisodeCode = 0;
    int32_t lastEpisodeCode = 0;
    int32_t finalEpisodeCode = 0;
    int32_t rent_income = 0;
    int32_t rent_income_double_cash = 0;
    std::vector<EpisodeProgressInfo> episodeProgressInfo;

    // The record of that code, or null.
    EpisodeProgressInfo* GetEpisodeInfo(int32_t episodeCode);
    const EpisodeProgressInfo* GetEpisodeInfo(int32_t episodeCode) const;
    EpisodeProgressInfo* CurrentEpisodeProgressInfo() { return GetEpisodeInfo(currentEpisodeCode); }
    int32_t GetPlacedSlotCount() const;
    // The code of the record after `targetCode` in list order; -1 after the last or for a code
    // without a record.
    int32_t GetNextEpisodeCode(int32_t targetCode) const;
    int32_t GetCurrentEpisodeIndex() const;
    int32_t GetLastEpisodeIndex() const;
    int32_t GetMyMaxEpisodeCode() const { return lastEpisodeCode; }
    // Turns every record's unlock countdown into an absolute unlock time.
    void InitDateTime();
    bool IsTimeLockEpisode(int32_t) const { return false; }
    bool IsThisEpisodeCleared() const { return true; }
    bool HasNewEpisode() const { return true; }
    bool IsPayedSlot(int32_t) const { return true; }

private:
    int32_t IndexOf(int32_t episodeCode) const;
};
NESTWELL_JSON(EpisodeProgressContainer, episodeType, currentEpisodeCode, lastEpisodeCode, finalEpisodeCode,
              rent_income, rent_income_double_cash, episodeProgressInfo)
