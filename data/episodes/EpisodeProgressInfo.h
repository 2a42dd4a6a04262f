#pragma once
// The progress of one episode, career or special: the variant placed in each decoration slot, the
// item codes bought, the stars reached and the server's unlock and rent values. The server and the
// cache files carry it in the same JSON shape.
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "framework/codes/Codes.h"

class EpisodeProgressInfo {
public:
    // One entry per slot in slot order: the placed variant index + 1 (1 to 5), or -1 when empty.
    std::vector<int32_t> selectedSlotItems;
    int32_t unlockRemainTime = 0;
    int32_t unlockPrice = 0;
    int32_t unlockPricePerMin = 0;
    // The local moment of unlocking, worked out at each server sync; not stored.
    std::chrono::system_clock::time_point unlockRemainTimeRegisterDate{};
    int32_t episode_rent_income = 0;
    int32_t episodeStars = 0;
    int32_t slotCountExceptCleaning = 0;
    int32_t episodeClearReward = 0;
    int32_t episodeClearReward_1_num = 0;
    // Distinct item codes bought in this episode, in order of purchase.
    std::vector<int32_t> boughtSlotItems;
    int32_t episodeCode = 0;
    bool isProloguePlayed = false;
    bool isEpiloguePlayed = false;
    bool isOpened = false;
    bool isLock = false;

    // selectedSlotItems[nSlotNo] = idx + 1; a slot number outside the list is a logged no-op.
    void UpdateSlotItem(int32_t nSlotNo, int32_t idx);
    bool HasBoughtItem(int32_t itemID) const;
    // Adds an item code once; choosing a variant bought before adds nothing.
    void UpdateBoughtSlotID(int32_t itemID);
    int32_t GetHowManyPropInThisSlot(int32_t slotID);
    int32_t GetPlacedSlotCount() const;
    // No slot left empty (also true for an episode without slots).
    bool IsClear() const;
    bool HaveToPlayPrologueCutscene() const;
    bool IsAbleToPlayEpilogueCutscene() const;
    void SetAsPlayedPrologueCutscene() { isProloguePlayed = true; }
    void SetAsPlayedEpilogueCutscene() { isEpiloguePlayed = true; }
    int32_t GetTotalSlotCount() const { return static_cast<int32_t>(selectedSlotItems.size()); }
    const std::vector<int32_t>& GetSlotItemList() const { return selectedSlotItems; }
    void RegisteEpisodeUnLockTime(
        std::chrono::system_clock::time_point now = std::chrono::system_clock::now());
    int32_t UnlockPriceByTime(
        std::chrono::system_clock::time_point now = std::chrono::system_clock::now()) const;

    // The career decoding for every record: (code / 10) mod 1000 and code mod 10 (a special
    // code 20011 decodes here as number 1).
    int32_t episodeNo() const { return VexaFramework::EpisodeCode(episodeCode).CareerNo(); }
    int32_t episodeSubNo() const { return VexaFramework::EpisodeCode(episodeCode).SubNo(); }
    std::string episodeTitleKey() const { return "EP" + std::to_string(episodeCode) + "_Title"; }
    std::string episodeDescKey() const { return "EP" + std::to_string(episodeCode) + "_Description"; }
    bool IsAbleToEnter() const { return true; }
    bool IsThisEpisodeCleared() const { return true; }
    bool IsPayedSlot(int32_t) const { return true; }

private:
    void BuildBoughtGroups();
    // boughtSlotItems grouped by item code / 10; built on first use.
    std::map<int32_t, std::vector<int32_t>> dicBoughtSlotItemBySlotID;
    bool boughtGroupsBuilt = false;
};
NESTWELL_JSON(EpisodeProgressInfo, selectedSlotItems, unlockRemainTime, unlockPrice, unlockPricePerMin,
              episode_rent_income, episodeStars, slotCountExceptCleaning, episodeClearReward,
              episodeClearReward_1_num, boughtSlotItems, episodeCode, isProloguePlayed, isEpiloguePlayed,
              isOpened, isLock)
