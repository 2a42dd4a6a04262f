/*
 * Keeps the special episode records and the room now shown, joined by currentEpisodeCode.
 * SetCurrentEpisodeData comes first: it sets that code, makes sure a fitting record exists and
 * hands the placed variants to the room data. A decoration choice then goes through
 * EpisodeSlotPurchase::Approve to the installed sender, and only a granted reply changes the
 * record and the room data. The queries and cutscene marks look the record up by code at the time
 * of the call. Changes are made in memory; nothing here saves them.
 */
#include "data/episodes/SpecialEpisodeProgressContainer.h"

#include <fmt/format.h>

#include "data/DataManager.h"
#include "data/episodes/EpisodeSlotPurchase.h"
#include "framework/codes/Codes.h"
#include "framework/util/GlobalFunctions.h"

using VexaFramework::GlobalFunctions;

// Gives the position of the first record with this code, or -1, which the lookups built on it turn
// into null, 0 or false.
int32_t SpecialEpisodeProgressContainer::IndexOf(int32_t episodeCode) const {
    for (size_t i = 0; i < episodeProgressInfo.size(); ++i)
        if (episodeProgressInfo[i].episodeCode == episodeCode)
            return static_cast<int32_t>(i);
    return -1;
}

// Points into the vector, so the result must not be kept across a call that may append records,
// such as SetCurrentEpisodeData or SyncEpisodeProgressData.
EpisodeProgressInfo* SpecialEpisodeProgressContainer::GetEpisodeInfo(int32_t episodeCode) {
    const int32_t i = IndexOf(episodeCode);
    return i < 0 ? nullptr : &episodeProgressInfo[static_cast<size_t>(i)];
}

const EpisodeProgressInfo* SpecialEpisodeProgressContainer::GetEpisodeInfo(int32_t episodeCode) const {
    const int32_t i = IndexOf(episodeCode);
    return i < 0 ? nullptr : &episodeProgressInfo[static_cast<size_t>(i)];
}

int32_t SpecialEpisodeProgressContainer::GetPlacedSlotCount() const {
    const EpisodeProgressInfo* current = GetEpisodeInfo(currentEpisodeCode);
    return current == nullptr ? 0 : current->GetPlacedSlotCount();
}

int32_t SpecialEpisodeProgressContainer::GetCurrentEpisodeIndex() const {
    const int32_t i = IndexOf(currentEpisodeCode);
    Log().Log("current episode idx is : " + std::to_string(i));
    return i;
}

// Built anew on each call. For a repeated code emplace keeps the first record, as IndexOf does,
// and the pointers become invalid when the list grows.
std::map<int32_t, EpisodeProgressInfo*> SpecialEpisodeProgressContainer::dicEpisodeProgressInfo() {
    std::map<int32_t, EpisodeProgressInfo*> lookup;
    for (EpisodeProgressInfo& record : episodeProgressInfo) lookup.emplace(record.episodeCode, &record);
    return lookup;
}

EpisodeProgressInfo* SpecialEpisodeProgressContainer::CurrentEpisodeProgressInfo() {
    EpisodeProgressInfo* record = GetEpisodeInfo(currentEpisodeCode);
    if (record == nullptr)
        Log().LogError(
            fmt::format("no progress record of the current special episode {0}", currentEpisodeCode));
    return record;
}

// From 20011 it tries 20012, the next part of the same number, then 20021, the first part of the
// next number. Only presence in the list counts, not whether the episode is open.
int32_t SpecialEpisodeProgressContainer::GetNextEpisodeCode(int32_t targetCode) const {
    if (IndexOf(targetCode + 1) >= 0)
        return targetCode + 1;
    const int32_t nextNumber = VexaFramework::EpisodeCode(targetCode).NextNumberFirstPart().Value();
    if (IndexOf(nextNumber) >= 0)
        return nextNumber;
    return -1;
}

void SpecialEpisodeProgressContainer::SetCurrentEpisodeData(std::shared_ptr<EpisodeData> episodeData) {
    // The data is replaced before the null test, so a null argument leaves no room shown while
    // currentEpisodeCode keeps its former value.
    currentEpisodeData = std::move(episodeData);
    if (!currentEpisodeData) {
        Log().LogError("no episode data to make current");
        return;
    }
    currentEpisodeCode =
        GlobalFunctions::GetEpisodeCode(currentEpisodeData->episodeNo, currentEpisodeData->episodeSubNo);
    if (currentEpisodeCode <= 9)
        Log().LogError("Episode no error : " + std::to_string(currentEpisodeCode));
    EpisodeProgressInfo& record =
        EpisodeSlotPurchase::RecordFor(episodeProgressInfo, *currentEpisodeData, Log());
    currentEpisodeData->UpdateProgressData(record.selectedSlotItems);
}

// The variant must exist before its price is asked for; unlike Approve, this neither logs a
// refusal nor needs a sender.
bool SpecialEpisodeProgressContainer::CanPaySlotItem(const DecorationItemSlot& slotInfo,
                                                     int32_t nLastSelectedIdx) const {
    return slotInfo.GetItemID(nLastSelectedIdx).has_value() &&
           EpisodeSlotPurchase::CanPay(slotInfo.GetPayType(nLastSelectedIdx),
                                       slotInfo.GetPrice(nLastSelectedIdx));
}

void SpecialEpisodeProgressContainer::SetCurrentEpisodeSlotItem(DecorationItemSlot& slotInfo,
                                                                int32_t nLastSelectedIdx,
                                                                std::function<void(bool placed)> onComplete) {
    const std::optional<int32_t> itemID = slotInfo.GetItemID(nLastSelectedIdx);
    const EnumSlotPayType payType = slotInfo.GetPayType(nLastSelectedIdx);
    const int32_t price = slotInfo.GetPrice(nLastSelectedIdx);
    Log().Log(fmt::format("설치 네트워크 :: 설치한 오브젝트의 payType {0} 가격은 : {1}",
                          static_cast<int32_t>(payType), price));
    // Copied to plain values because the reply may arrive after slotInfo is gone.
    const int32_t code = currentEpisodeCode;
    const int32_t slotIndex = slotInfo.SlotIndex();
    // On refusal Approve has already called onComplete with false, so calling it here would report
    // twice.
    if (!EpisodeSlotPurchase::Approve(slotInfo, nLastSelectedIdx, itemID, payType, price, Log(), onComplete))
        return;
    DataManager::GetSelectEpisodeSlotSender()(
        VexaFramework::EpisodeCode(code).SpecialNo(), VexaFramework::EpisodeCode(code).SubNo(), slotIndex,
        nLastSelectedIdx, price, payType, slotInfo.SlotVersion(),
        [code, slotIndex, nLastSelectedIdx, onComplete](bool granted, int32_t, int32_t) {
            if (granted) {
                // Fetched anew instead of capturing this, so the reply does not depend on this
                // object still existing.
                SpecialEpisodeProgressContainer& special = DataManager::SpecialEpisodeProgress();
                if (EpisodeProgressInfo* record = special.CurrentEpisodeProgressInfo())
                    record->UpdateSlotItem(slotIndex, nLastSelectedIdx);
                if (special.currentEpisodeData && special.currentEpisodeData->EpisodeCode() == code)
                    special.currentEpisodeData->UpdateProgressSlotData(slotIndex, nLastSelectedIdx);
            }
            // Runs for a grant and a refusal alike, after the updates, so the callback sees the
            // new state.
            if (onComplete)
                onComplete(granted);
        });
}

bool SpecialEpisodeProgressContainer::HaveToPlayPrologueCutscene() const {
    const EpisodeProgressInfo* record = GetEpisodeInfo(currentEpisodeCode);
    return record != nullptr && record->HaveToPlayPrologueCutscene();
}

bool SpecialEpisodeProgressContainer::IsAbleToPlayEpilogueCutscene() const {
    const EpisodeProgressInfo* record = GetEpisodeInfo(currentEpisodeCode);
    return record != nullptr && record->IsAbleToPlayEpilogueCutscene();
}

void SpecialEpisodeProgressContainer::SetAsPlayedPrologueCutscene() {
    if (EpisodeProgressInfo* record = CurrentEpisodeProgressInfo())
        record->SetAsPlayedPrologueCutscene();
}

void SpecialEpisodeProgressContainer::SetAsPlayedEpilogueCutscene() {
    if (EpisodeProgressInfo* record = CurrentEpisodeProgressInfo())
        record->SetAsPlayedEpilogueCutscene();
}

std::string SpecialEpisodeProgressContainer::GetIngameBG() const {
    return currentEpisodeData ? currentEpisodeData->ingameBG : std::string();
}

// Only the record list is extended; the current, last and final codes and the shown room stay as
// they are.
void SpecialEpisodeProgressContainer::SyncEpisodeProgressData(
    const SpecialEpisodeProgressContainer& newEpisodeData) {
    EpisodeSlotPurchase::SyncRecords(episodeProgressInfo, newEpisodeData.episodeProgressInfo, Log());
}
