#pragma once
// The player's career episode progress, "cacheEpisodeProgress.dat" and the reply of the episode
// progress message: the episode shown, the highest reached, the rent income, and one record per
// career episode in the server's order (the order of episodes).
//
//   EpisodeProgressContainer& career = DataManager::EpisodeProgress();
//   career.SetCurrentEpisodeData(episodeData);            // the room loaded an episode
//   career.SetCurrentEpisodeSlotItem(slot, 2, [](bool placed) { ... });
//
// A choice is paid on the server (the reply carries the balances) or, offline, on the device;
// one the player cannot pay is refused before anything is sent.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/episodes/EpisodeData.h"

#include "data/defines/DefineValues.h"
#include "data/defines/EpisodeType.h"
#include "data/episodes/EpisodeProgressInfo.h"
#include "framework/events/Signal.h"
#include "framework/util/DataContainerBase.h"

class EpisodeProgressContainer : public VexaFramework::DataContainer<EpisodeProgressContainer> {
public:
    EpisodeProgressContainer()
        : DataContainer(DefineValues::EpisodeProgressCompression,
                        DefineValues::DEF_EpisodeProgressCacheFileName) {}

    // The episode progress changed (a decoration choice was placed, a room became current, an
    // episode clear was confirmed): the star gauge and the progress slots refresh.
    VexaFramework::Signal<> UITopEpisodePropProgressChange{"UITopEpisodePropProgressChange"};

    EPISODE_TYPE episodeType = EPISODE_TYPE::CAREER;
    int32_t currentEpisodeCode = 0;
    int32_t lastEpisodeCode = 0;
    int32_t finalEpisodeCode = 0;
    int32_t rent_income = 0;
    int32_t rent_income_double_cash = 0;
    std::vector<EpisodeProgressInfo> episodeProgressInfo;

    // The design data of the shown room; not stored.
    std::shared_ptr<EpisodeData> currentEpisodeData;

    int32_t currentEpisodeNo() const;
    int32_t currentEpisodeSubNo() const;
    // Code -> record lookup (lookups run over the list, so a list change is always seen).
    std::map<int32_t, EpisodeProgressInfo*> dicEpisodeProgressInfo();
    // The record of that code, or null.
    EpisodeProgressInfo* GetEpisodeInfo(int32_t episodeCode);
    const EpisodeProgressInfo* GetEpisodeInfo(int32_t episodeCode) const;
    // The record of currentEpisodeCode; null (logged) when the list has none.
    EpisodeProgressInfo* CurrentEpisodeProgressInfo();
    std::shared_ptr<EpisodeData> GetCurrentEpisodeData() const { return currentEpisodeData; }
    // Makes a room's data current: currentEpisodeCode follows it, the current record's choices are
    // applied and UITopEpisodePropProgressChange is published. An episode without a record gets a
    // default one (all slots empty) with a log line, so the room can be shown.
    void SetCurrentEpisodeData(std::shared_ptr<EpisodeData> episodeData);
    // Whether the player can pay variant nLastSelectedIdx of the slot on the device now: coins or
    // jewels at least the price (a variant bought before in this episode is free; a video-priced
    // one always can).
    bool CanPaySlotItem(const DecorationItemSlot& slotInfo, int32_t nLastSelectedIdx) const;
    // The price the player pays for that variant now: 0 for an item bought before, else its price.
    int32_t PriceToPay(const DecorationItemSlot& slotInfo, int32_t nLastSelectedIdx) const;
    // Places a decoration choice: refused with a log line and false when the variant does not
    // exist or cannot be paid (the caller opens the shop); otherwise sent to the server and, when
    // granted, recorded (choice, bought item, progress message, the slot's placed variant).
    // onComplete gets whether the choice was placed.
    void SetCurrentEpisodeSlotItem(DecorationItemSlot& slotInfo, int32_t nLastSelectedIdx,
                                   std::function<void(bool placed)> onComplete = {});
    // After a clear: lastEpisodeCode moves to the next episode while the current one is below the
    // option FinalEpisodeCode; true when it moved.
    bool MoveToNextEpisode();
    int32_t GetPlacedSlotCount() const;
    bool HaveToPlayPrologueCutscene() const;
    bool IsAbleToPlayEpilogueCutscene() const;
    void SetAsPlayedPrologueCutscene();
    void SetAsPlayedEpilogueCutscene();
    int32_t GetSlotCountExceptCleaningSlotAtCurrentEpisodeData() const;
    // Sprite names of the shown room; empty / none without one.
    std::string GetIngameBG() const;
    std::optional<std::string> GetBluprintTexture() const;
    // Appends the records of a longer list (a common position with another code is logged).
    void SyncEpisodeProgressData(const EpisodeProgressContainer& newEpisodeData);
    // The code of the record after `targetCode` in list order; -1 after the last; the first
    // record's code for a code without a record (-1 for an empty list).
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
