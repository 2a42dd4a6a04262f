/*
 * Decides whether a decoration choice may be sent, and fits a list of progress records to a room
 * or to a longer list. Approve applies CanPay to the local player's balance and reports a refusal
 * itself, so a caller simply returns on false. RecordFor may append to the list it is given, so
 * the reference it returns is valid only until that list grows again. No state is kept between
 * calls.
 */
#include "data/episodes/EpisodeSlotPurchase.h"

#include <fmt/format.h>

#include "data/DataManager.h"

bool EpisodeSlotPurchase::CanPay(EnumSlotPayType payType, int32_t price) {
    const UserInfo& player = DataManager::MyInfo();
    switch (payType) {
        case EnumSlotPayType::Coin:
            return player.IsEnoughToSpendCoin(price);
        case EnumSlotPayType::Jewel:
            return player.IsEnoughToSpendCash(price);
        case EnumSlotPayType::AD:
            return true;
    }
    return false;
}

bool EpisodeSlotPurchase::Approve(const DecorationItemSlot& slotInfo, int32_t variantIdx,
                                  const std::optional<int32_t>& itemID, EnumSlotPayType payType,
                                  int32_t price, const VexaFramework::TLog& log,
                                  const std::function<void(bool)>& onComplete) {
    std::string refusal;
    // The tests stop at the first failure, so only one reason is logged. The sender test lets the
    // caller invoke the installed function without a further check.
    if (!itemID)
        refusal = fmt::format("{0} slot has no variant {1}", slotInfo.slotID, variantIdx);
    else if (!CanPay(payType, price))
        refusal = fmt::format("{0} slot variant {1} costs {2} of pay type {3}, more than the player has",
                              slotInfo.slotID, variantIdx, price, static_cast<int32_t>(payType));
    else if (!DataManager::GetSelectEpisodeSlotSender())
        refusal = "no decoration sender installed";
    if (refusal.empty())
        return true;
    log.LogError(refusal);
    if (onComplete)
        onComplete(false);
    return false;
}

EpisodeProgressInfo& EpisodeSlotPurchase::RecordFor(std::vector<EpisodeProgressInfo>& records,
                                                    const EpisodeData& data, const VexaFramework::TLog& log) {
    const int32_t code = data.EpisodeCode();
    const size_t slotCount = data.listDecorationSlots.size();
    EpisodeProgressInfo* record = nullptr;
    for (EpisodeProgressInfo& r : records)
        if (r.episodeCode == code)
            record = &r;
    if (record == nullptr) {
        log.LogError(fmt::format("no progress record of episode {0}: an empty one stands in", code));
        EpisodeProgressInfo fresh;
        fresh.episodeCode = code;
        fresh.isOpened = true;
        fresh.slotCountExceptCleaning = data.SlotCountExceptCleaning();
        records.push_back(std::move(fresh));
        // Taken after push_back, since growing the vector may move the records.
        record = &records.back();
    }
    // A fresh record arrives here with no slots and is filled without a second log line; a record
    // longer than the room keeps its extra entries.
    if (record->selectedSlotItems.size() < slotCount) {
        if (!record->selectedSlotItems.empty())
            log.LogError(fmt::format("progress of episode {0} holds {1} slots of {2}: the rest start empty",
                                     code, record->selectedSlotItems.size(), slotCount));
        record->selectedSlotItems.resize(slotCount, -1);
    }
    return *record;
}

void EpisodeSlotPurchase::SyncRecords(std::vector<EpisodeProgressInfo>& records,
                                      const std::vector<EpisodeProgressInfo>& other,
                                      const VexaFramework::TLog& log) {
    const size_t before = records.size();
    // An equal or shorter list changes nothing, and its codes are not compared. With 3 records
    // here and 5 in the other, positions 0 to 2 are checked and 3 and 4 are copied; a mismatched
    // record stays as it was.
    if (before >= other.size())
        return;
    for (size_t i = 0; i < other.size(); ++i) {
        if (i >= before)
            records.push_back(other[i]);
        else if (records[i].episodeCode != other[i].episodeCode)
            log.LogError(
                fmt::format("코드가 맞지 않는다. {0}/{1}", other[i].episodeCode, records[i].episodeCode));
    }
}
