/*
 * Ties the player's list of progress records to the room on screen and carries out decoration
 * purchases. Records are found by episode code through a linear search, and most queries look up
 * currentEpisodeCode and answer 0, false or null when nothing matches. SetCurrentEpisodeData sets
 * the code, data and record that later placements work on. A placement is priced, approved and
 * passed to the sender, whose reply callback updates the progress record and the shown slot.
 */
#include "data/episodes/EpisodeProgressContainer.h"

#include <fmt/format.h>

#include "data/DataManager.h"
#include "data/bundles/EpisodeAssetManager.h"
#include "data/episodes/EpisodeSlotPurchase.h"
#include "data/records/GameOptionInfo.h"
#include "framework/util/GlobalFunctions.h"

using VexaFramework::GlobalFunctions;

// Scans from the front, so the first record wins if a code occurs twice. The -1 for no match is
// also what lets GetNextEpisodeCode start at the first record.
int32_t EpisodeProgressContainer::IndexOf(int32_t episodeCode) const {
    for (size_t i = 0; i < episodeProgressInfo.size(); ++i)
        if (episodeProgressInfo[i].episodeCode == episodeCode)
            return static_cast<int32_t>(i);
    return -1;
}

// The pointer refers to an element of the vector; anything that appends records, such as
// SyncEpisodeProgressData, can invalidate it, so don't hold it across such calls.
EpisodeProgressInfo* EpisodeProgressContainer::GetEpisodeInfo(int32_t episodeCode) {
    const int32_t i = IndexOf(episodeCode);
    return i < 0 ? nullptr : &episodeProgressInfo[static_cast<size_t>(i)];
}

const EpisodeProgressInfo* EpisodeProgressContainer::GetEpisodeInfo(int32_t episodeCode) const {
    const int32_t i = IndexOf(episodeCode);
    return i < 0 ? nullptr : &episodeProgressInfo[static_cast<size_t>(i)];
}

int32_t EpisodeProgressContainer::GetPlacedSlotCount() const {
    const EpisodeProgressInfo* current = GetEpisodeInfo(currentEpisodeCode);
    return current == nullptr ? 0 : current->GetPlacedSlotCount();
}

int32_t EpisodeProgressContainer::GetNextEpisodeCode(int32_t targetCode) const {
    // A code without a record searches from position -1: the answer is the first record.
    const int32_t i = IndexOf(targetCode);
    // With two records, the last has i = 1, and 2 >= 2 gives -1. An empty list has i = -1, so 0 >=
    // 0 ends here as well.
    if (i + 1 >= static_cast<int32_t>(episodeProgressInfo.size()))
        return -1;
    return episodeProgressInfo[static_cast<size_t>(i + 1)].episodeCode;
}

int32_t EpisodeProgressContainer::currentEpisodeNo() const {
    return GlobalFunctions::GetCareerEpisodeNo(currentEpisodeCode);
}

int32_t EpisodeProgressContainer::currentEpisodeSubNo() const {
    return GlobalFunctions::GetEpisodeSubNo(currentEpisodeCode);
}

// The map is rebuilt on each call and points into the vector, so it is good only until the list
// changes. emplace keeps the first record of a repeated code, in line with IndexOf.
std::map<int32_t, EpisodeProgressInfo*> EpisodeProgressContainer::dicEpisodeProgressInfo() {
    std::map<int32_t, EpisodeProgressInfo*> lookup;
    for (EpisodeProgressInfo& record : episodeProgressInfo) lookup.emplace(record.episodeCode, &record);
    return lookup;
}

// Differs from GetEpisodeInfo by logging a missing record; the result can still be null, and
// callers have to test it.
EpisodeProgressInfo* EpisodeProgressContainer::CurrentEpisodeProgressInfo() {
    EpisodeProgressInfo* record = GetEpisodeInfo(currentEpisodeCode);
    if (record == nullptr)
        Log().LogError(fmt::format("no progress record of the current episode {0}", currentEpisodeCode));
    return record;
}

void EpisodeProgressContainer::SetCurrentEpisodeData(std::shared_ptr<EpisodeData> episodeData) {
    // The member is replaced before the null test, so passing null clears the shown room while
    // currentEpisodeCode keeps its former value.
    currentEpisodeData = std::move(episodeData);
    if (!currentEpisodeData) {
        Log().LogError("no episode data to make current");
        return;
    }
    currentEpisodeCode = currentEpisodeData->EpisodeCode();
    // This only logs; the room still becomes current with the questionable code.
    if (GlobalFunctions::GetCareerEpisodeNo(currentEpisodeCode) <= 0)
        Log().LogError("Episode no error : " + std::to_string(currentEpisodeCode));
    // The reference points into episodeProgressInfo, so it is used right away, before anything
    // else can change the list.
    EpisodeProgressInfo& record =
        EpisodeSlotPurchase::RecordFor(episodeProgressInfo, *currentEpisodeData, Log());
    currentEpisodeData->UpdateProgressData(record.selectedSlotItems);
    // Emitted last, so listeners find the code, the record and the slots' placed variants already
    // in agreement.
    UITopEpisodePropProgressChange.Emit();
}

// Ownership is looked up in the current episode's record. Without a record, or for a variant that
// has no item id, the slot's list price is returned.
int32_t EpisodeProgressContainer::PriceToPay(const DecorationItemSlot& slotInfo,
                                             int32_t nLastSelectedIdx) const {
    const EpisodeProgressInfo* record = GetEpisodeInfo(currentEpisodeCode);
    const std::optional<int32_t> itemID = slotInfo.GetItemID(nLastSelectedIdx);
    if (record != nullptr && itemID && record->HasBoughtItem(*itemID))
        return 0;
    return slotInfo.GetPrice(nLastSelectedIdx);
}

bool EpisodeProgressContainer::CanPaySlotItem(const DecorationItemSlot& slotInfo,
                                              int32_t nLastSelectedIdx) const {
    // The id test comes first and short-circuits, so no pay type or price is asked for a variant
    // that doesn't exist.
    return slotInfo.GetItemID(nLastSelectedIdx).has_value() &&
           EpisodeSlotPurchase::CanPay(slotInfo.GetPayType(nLastSelectedIdx),
                                       PriceToPay(slotInfo, nLastSelectedIdx));
}

void EpisodeProgressContainer::SetCurrentEpisodeSlotItem(DecorationItemSlot& slotInfo,
                                                         int32_t nLastSelectedIdx,
                                                         std::function<void(bool placed)> onComplete) {
    const std::optional<int32_t> itemID = slotInfo.GetItemID(nLastSelectedIdx);
    const EnumSlotPayType payType = slotInfo.GetPayType(nLastSelectedIdx);
    const int32_t price = PriceToPay(slotInfo, nLastSelectedIdx);
    Log().Log(fmt::format("설치 네트워크 :: 설치한 오브젝트의 payType {0} 가격은 : {1}",
                          static_cast<int32_t>(payType), price));
    // The code and slot index are copied to locals because the reply may arrive after the room has
    // changed. The callback captures these values and not the slotInfo reference, which may be
    // gone by then.
    const int32_t code = currentEpisodeCode;
    const int32_t slotIndex = slotInfo.SlotIndex();
    // A refusal ends here without a call to onComplete, which is why Approve receives it. The
    // dereference of itemID below relies on Approve turning down a variant without an id.
    if (!EpisodeSlotPurchase::Approve(slotInfo, nLastSelectedIdx, itemID, payType, price, Log(), onComplete))
        return;
    DataManager::GetSelectEpisodeSlotSender()(
        GlobalFunctions::GetCareerEpisodeNo(code), GlobalFunctions::GetEpisodeSubNo(code), slotIndex,
        nLastSelectedIdx, price, payType, slotInfo.SlotVersion(),
        [code, slotIndex, nLastSelectedIdx, item = *itemID, onComplete](bool granted, int32_t, int32_t) {
            if (granted) {
                // The container is fetched again through DataManager, so the callback holds no
                // pointer to this object.
                EpisodeProgressContainer& career = DataManager::EpisodeProgress();
                if (EpisodeProgressInfo* record = career.CurrentEpisodeProgressInfo()) {
                    record->UpdateSlotItem(slotIndex, nLastSelectedIdx);
                    record->UpdateBoughtSlotID(item);
                }
                career.UITopEpisodePropProgressChange.Emit();
                // The same index means a different slot in another room, so the design data is
                // touched only if the episode the choice was made in is still shown.
                if (career.currentEpisodeData && career.currentEpisodeData->EpisodeCode() == code)
                    career.currentEpisodeData->UpdateProgressSlotData(slotIndex, nLastSelectedIdx);
            }
            // The callback is optional, and calling an empty function would throw. It runs for a
            // denied request too, with false.
            if (onComplete)
                onComplete(granted);
        });
}

// Only lastEpisodeCode moves; currentEpisodeCode stays until SetCurrentEpisodeData is called for
// the next room.
bool EpisodeProgressContainer::MoveToNextEpisode() {
    if (currentEpisodeCode < GameOptionInfo::FinalEpisodeCode()) {
        const int32_t next = GetNextEpisodeCode(currentEpisodeCode);
        if (next >= 0) {
            lastEpisodeCode = next;
            // The downloader gets the code of each record in list order along with the new
            // episode, not just those that come later.
            std::vector<int32_t> codes;
            for (const EpisodeProgressInfo& record : episodeProgressInfo) codes.push_back(record.episodeCode);
            AssetBundleManager::EpisodeAssetManager::CheckAndDownloadLatterEpisodes(next, codes);
            return true;
        }
        Log().LogError("다음 에피소드가 없다.");
        return false;
    }
    Log().LogError("진행 할 수 있는 마지막 에피소드입니다. 더이상 진행 못함 : " +
                   std::to_string(currentEpisodeCode));
    return false;
}

// Uses the silent lookup, so asking before a record exists returns false without a log line. The
// two setters below use the logging lookup and change nothing when it gives null.
bool EpisodeProgressContainer::HaveToPlayPrologueCutscene() const {
    const EpisodeProgressInfo* record = GetEpisodeInfo(currentEpisodeCode);
    return record != nullptr && record->HaveToPlayPrologueCutscene();
}

bool EpisodeProgressContainer::IsAbleToPlayEpilogueCutscene() const {
    const EpisodeProgressInfo* record = GetEpisodeInfo(currentEpisodeCode);
    return record != nullptr && record->IsAbleToPlayEpilogueCutscene();
}

void EpisodeProgressContainer::SetAsPlayedPrologueCutscene() {
    if (EpisodeProgressInfo* record = CurrentEpisodeProgressInfo())
        record->SetAsPlayedPrologueCutscene();
}

void EpisodeProgressContainer::SetAsPlayedEpilogueCutscene() {
    if (EpisodeProgressInfo* record = CurrentEpisodeProgressInfo())
        record->SetAsPlayedEpilogueCutscene();
}

int32_t EpisodeProgressContainer::GetSlotCountExceptCleaningSlotAtCurrentEpisodeData() const {
    return currentEpisodeData ? currentEpisodeData->SlotCountExceptCleaning() : 0;
}

std::string EpisodeProgressContainer::GetIngameBG() const {
    return currentEpisodeData ? currentEpisodeData->ingameBG : std::string();
}

// None can mean either that no room is shown or that the shown episode has no blueprint.
std::optional<std::string> EpisodeProgressContainer::GetBluprintTexture() const {
    return currentEpisodeData ? currentEpisodeData->blutprintImg : std::nullopt;
}

// Only the record lists are compared; the current and last codes and the rent values of
// newEpisodeData are not taken over.
void EpisodeProgressContainer::SyncEpisodeProgressData(const EpisodeProgressContainer& newEpisodeData) {
    EpisodeSlotPurchase::SyncRecords(episodeProgressInfo, newEpisodeData.episodeProgressInfo, Log());
}

int32_t EpisodeProgressContainer::GetCurrentEpisodeIndex() const {
    const int32_t i = IndexOf(currentEpisodeCode);
    Log().Log("current episode idx is : " + std::to_string(i));
    return i;
}

int32_t EpisodeProgressContainer::GetLastEpisodeIndex() const {
    const int32_t i = IndexOf(lastEpisodeCode);
    Log().Log("current episode idx is : " + std::to_string(i));
    return i;
}

// One timestamp serves all records, so their unlock times share the same base. The stored
// remainder is not reduced, so a second call counts it in full again from the later time.
void EpisodeProgressContainer::InitDateTime() {
    const auto now = std::chrono::system_clock::now();
    for (auto& record : episodeProgressInfo) record.RegisteEpisodeUnLockTime(now);
}
