#pragma once
// The player's special episode progress, "cacheSpecialEpisodeProgress.dat" and the reply of the
// special progress message: the special room shown and one record per special episode in the
// server's order (the order of the special select window). No rent, no episode type.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/episodes/EpisodeData.h"
#include "framework/codes/Codes.h"

#include "data/defines/DefineValues.h"
#include "data/episodes/EpisodeProgressInfo.h"
#include "framework/util/DataContainerBase.h"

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

    // The design data of the shown special room; not stored.
    std::shared_ptr<EpisodeData> currentEpisodeData;

    int32_t currentEpisodeNo() const { return VexaFramework::EpisodeCode(currentEpisodeCode).SpecialNo(); }
    int32_t currentEpisodeSubNo() const { return VexaFramework::EpisodeCode(currentEpisodeCode).SubNo(); }
    std::map<int32_t, EpisodeProgressInfo*> dicEpisodeProgressInfo();
    EpisodeProgressInfo* GetEpisodeInfo(int32_t episodeCode);
    const EpisodeProgressInfo* GetEpisodeInfo(int32_t episodeCode) const;
    // Null (logged) when the list has no record of currentEpisodeCode.
    EpisodeProgressInfo* CurrentEpisodeProgressInfo();
    std::shared_ptr<EpisodeData> GetCurrentEpisodeData() const { return currentEpisodeData; }
    // code + 1 when listed, else part 1 of the next number when listed, else -1.
    int32_t GetNextEpisodeCode(int32_t targetCode) const;
    // As the career's, without the progress message.
    void SetCurrentEpisodeData(std::shared_ptr<EpisodeData> episodeData);
    bool CanPaySlotItem(const DecorationItemSlot& slotInfo, int32_t nLastSelectedIdx) const;
    // As the career's, without bought items and without the progress message.
    void SetCurrentEpisodeSlotItem(DecorationItemSlot& slotInfo, int32_t nLastSelectedIdx,
                                   std::function<void(bool placed)> onComplete = {});
    int32_t GetPlacedSlotCount() const;
    bool HaveToPlayPrologueCutscene() const;
    bool IsAbleToPlayEpilogueCutscene() const;
    void SetAsPlayedPrologueCutscene();
    void SetAsPlayedEpilogueCutscene();
    std::string GetIngameBG() const;
    void SyncEpisodeProgressData(const SpecialEpisodeProgressContainer& newEpisodeData);
    int32_t GetCurrentEpisodeIndex() const;
    bool IsThisEpisodeCleared() const { return true; }
    bool HasNewEpisode() const { return true; }

private:
    int32_t IndexOf(int32_t episodeCode) const;
};
NESTWELL_JSON(SpecialEpisodeProgressContainer, currentEpisodeCode, lastEpisodeCode, finalEpisodeCode,
              episodeProgressInfo)
