#pragma once
// The rules both progress containers share for a decoration choice and their records: the
// player's balance on the device decides before anything is sent, a room without a record (or
// with a shorter one) gets a record that fits it, and a longer server list adds its records.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "data/episodes/EpisodeData.h"
#include "data/episodes/EpisodeProgressInfo.h"
#include "framework/services/TLog.h"

class EpisodeSlotPurchase {
public:
    // Coins or jewels at least the price; a video-priced variant can always be chosen.
    static bool CanPay(EnumSlotPayType payType, int32_t price);
    // Whether a choice may be sent: the variant exists, the player can pay it and a sender is
    // installed. Otherwise logs why, calls onComplete with false and answers false.
    static bool Approve(const DecorationItemSlot& slotInfo, int32_t variantIdx,
                        const std::optional<int32_t>& itemID, EnumSlotPayType payType, int32_t price,
                        const VexaFramework::TLog& log, const std::function<void(bool)>& onComplete);
    // The record of the room's episode. A missing one is added (all slots empty, logged); a
    // record with fewer choices than the room has slots is filled up with empty ones (logged).
    static EpisodeProgressInfo& RecordFor(std::vector<EpisodeProgressInfo>& records, const EpisodeData& data,
                                          const VexaFramework::TLog& log);
    // Appends the records beyond this list's length from a longer list; a common position with
    // another code is logged ("코드가 맞지 않는다. {0}/{1}").
    static void SyncRecords(std::vector<EpisodeProgressInfo>& records,
                            const std::vector<EpisodeProgressInfo>& other, const VexaFramework::TLog& log);
};
