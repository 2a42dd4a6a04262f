/*
 * Holds the player's choices and purchases for one episode and answers questions about them. A
 * choice is stored as the variant index plus one, with a negative value for an empty slot.
 * Purchases are kept in a flat list, and a grouping by slot is built from it on first need, then
 * maintained by UpdateBoughtSlotID.
 */
#include "data/episodes/EpisodeProgressInfo.h"

#include <algorithm>

#include <fmt/format.h>

#include "framework/codes/Codes.h"
#include "framework/services/SharedLog.h"

void EpisodeProgressInfo::UpdateSlotItem(int32_t nSlotNo, int32_t idx) {
    if (nSlotNo < 0 || nSlotNo >= static_cast<int32_t>(selectedSlotItems.size())) {
        VexaFramework::SharedLog::Error(fmt::format("episode {0} has no slot {1} of {2} to record",
                                                    episodeCode, nSlotNo, selectedSlotItems.size()));
        return;
    }
    // Variant 2 is stored as 3; EpisodeData::UpdateProgressData subtracts the one again.
    selectedSlotItems[static_cast<size_t>(nSlotNo)] = idx + 1;
}

// Runs once per object. Codes put into boughtSlotItems later by any way other than
// UpdateBoughtSlotID don't reach the groups.
void EpisodeProgressInfo::BuildBoughtGroups() {
    if (boughtGroupsBuilt)
        return;
    boughtGroupsBuilt = true;
    for (int32_t code : boughtSlotItems) {
        auto& group = dicBoughtSlotItemBySlotID[VexaFramework::ItemCode(code).Slot().Value()];
        if (std::find(group.begin(), group.end(), code) == group.end())
            group.push_back(code);
    }
}

// Recording an item twice has no effect. A new one goes into both the list and its group, so the
// two stay in step.
void EpisodeProgressInfo::UpdateBoughtSlotID(int32_t itemID) {
    BuildBoughtGroups();
    if (std::find(boughtSlotItems.begin(), boughtSlotItems.end(), itemID) != boughtSlotItems.end())
        return;
    boughtSlotItems.push_back(itemID);
    auto& group = dicBoughtSlotItemBySlotID[VexaFramework::ItemCode(itemID).Slot().Value()];
    if (std::find(group.begin(), group.end(), itemID) == group.end())
        group.push_back(itemID);
}

// Expects a full slot id, not a list position. It can't be const because the first call may build
// the groups.
int32_t EpisodeProgressInfo::GetHowManyPropInThisSlot(int32_t slotID) {
    BuildBoughtGroups();
    auto it = dicBoughtSlotItemBySlotID.find(slotID);
    return it == dicBoughtSlotItemBySlotID.end() ? 0 : static_cast<int32_t>(it->second.size());
}

// Choices {3, -1, 1} count as 2.
int32_t EpisodeProgressInfo::GetPlacedSlotCount() const {
    return static_cast<int32_t>(
        std::count_if(selectedSlotItems.begin(), selectedSlotItems.end(), [](int32_t v) { return v >= 0; }));
}

// An episode with an empty choice list counts as clear, since none_of is true for an empty range.
bool EpisodeProgressInfo::IsClear() const {
    return std::none_of(selectedSlotItems.begin(), selectedSlotItems.end(), [](int32_t v) { return v < 0; });
}

// One placed slot is enough to suppress the prologue, even if it was never marked as played.
bool EpisodeProgressInfo::HaveToPlayPrologueCutscene() const {
    return !isProloguePlayed && GetPlacedSlotCount() == 0;
}

bool EpisodeProgressInfo::IsAbleToPlayEpilogueCutscene() const {
    return !isEpiloguePlayed && IsClear();
}

void EpisodeProgressInfo::RegisteEpisodeUnLockTime(std::chrono::system_clock::time_point now) {
    unlockRemainTimeRegisterDate = now + std::chrono::seconds(unlockRemainTime);
}

int32_t EpisodeProgressInfo::UnlockPriceByTime(std::chrono::system_clock::time_point now) const {
    const int64_t seconds =
        std::chrono::duration_cast<std::chrono::seconds>(unlockRemainTimeRegisterDate - now).count();
    // Widened to 64 bits before multiplying to avoid overflow; a zero step returns early because
    // the division below would be undefined.
    const int64_t perStep = static_cast<int64_t>(unlockPricePerMin) * 60;
    if (perStep == 0)
        return 0;
    return static_cast<int32_t>(seconds / perStep);
}

// Searches the flat list, so it works without the groups and can stay const.
bool EpisodeProgressInfo::HasBoughtItem(int32_t itemID) const {
    return std::find(boughtSlotItems.begin(), boughtSlotItems.end(), itemID) != boughtSlotItems.end();
}
