#include "data/episodes/AlteredDecorationItemSlotInfoContainer.h"

#include <fmt/format.h>

#include "framework/codes/Codes.h"
bool AlteredDecorationItemSlotInfoContainer::IsSlotOverride(const AlteredDecorationItemSlotInfo& slot) const {
    // Slot numbers run from 1 to 99 under a positive episode code; 0 would be index -1.
    const VexaFramework::SlotId id(slot.slotID);
    if (id.Episode().Value() > 0 && id.SlotIndex() >= 0)
        return true;
    Log().LogError(fmt::format("{0} slot override skipped: no such slot", slot.slotID));
    return false;
}

void AlteredDecorationItemSlotInfoContainer::InitData() {
    lastestVersion = 1;
    _dicAlteredSlots.clear();
    // A file written by hand or by an older build may hold a slot twice: the later entry wins
    // and takes the first one's place, so the list keeps one override per slot.
    std::vector<AlteredDecorationItemSlotInfo> unique;
    for (const auto& slot : listAlteredSlots) {
        if (!IsSlotOverride(slot))
            continue;
        if (slot.version > lastestVersion)
            lastestVersion = slot.version;
        auto [it, added] = _dicAlteredSlots.emplace(slot.slotID, unique.size());
        if (added)
            unique.push_back(slot);
        else
            unique[it->second] = slot;
    }
    listAlteredSlots = std::move(unique);
}

void AlteredDecorationItemSlotInfoContainer::UpdateAlteredSlotList(
    const std::vector<AlteredDecorationItemSlotInfo>& newSlots) {
    if (_dicAlteredSlots.size() != listAlteredSlots.size())
        InitData();
    for (const auto& slot : newSlots) {
        if (!IsSlotOverride(slot))
            continue;
        if (slot.version > lastestVersion)
            lastestVersion = slot.version;
        auto [it, added] = _dicAlteredSlots.emplace(slot.slotID, listAlteredSlots.size());
        if (added)
            listAlteredSlots.push_back(slot);
        else
            listAlteredSlots[it->second] = slot;
    }
}

std::vector<AlteredDecorationItemSlotInfo> AlteredDecorationItemSlotInfoContainer::GetNewerVersionSlotList(
    int32_t episodeCode) const {
    std::vector<AlteredDecorationItemSlotInfo> slots;
    for (const auto& slot : listAlteredSlots)
        if (VexaFramework::SlotId(slot.slotID).Episode() == VexaFramework::EpisodeCode(episodeCode))
            slots.push_back(slot);
    return slots;
}
