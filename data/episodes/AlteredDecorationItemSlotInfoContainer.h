#pragma once
// Every decoration slot override the player has received, "cacheAlteredDecorationSlotInfo.dat",
// at most one per slot id, with the highest version seen (sent with the episode progress request
// so that the server answers only what is newer). The file holds `listAlteredSlots` alone; the
// version is worked out again from the list on every load (InitData).
#include <cstdint>
#include <map>
#include <vector>

#include "data/defines/DefineValues.h"
#include "data/episodes/AlteredDecorationItemSlotInfo.h"
#include "framework/util/DataContainerBase.h"

class AlteredDecorationItemSlotInfoContainer
    : public VexaFramework::DataContainer<AlteredDecorationItemSlotInfoContainer> {
public:
    AlteredDecorationItemSlotInfoContainer()
        : DataContainer(false, DefineValues::DEF_AlteredDecorationSlotCacheFileName) {}

    std::vector<AlteredDecorationItemSlotInfo> listAlteredSlots;
    uint32_t lastestVersion = 1;  // not stored

    // Builds the table from the list and the highest version (at least 1).
    void InitData();
    uint32_t GetLastestSlotVersion() const { return lastestVersion; }
    // Merges the overrides of a reply (an id without a slot number is skipped with a log line): a received
    // override replaces the held one for its slot, whatever the two versions (the server decides what is
    // current); a replaced entry keeps its place in the list.
    void UpdateAlteredSlotList(const std::vector<AlteredDecorationItemSlotInfo>& newSlots);
    // The overrides of one episode's slots, in list order.
    std::vector<AlteredDecorationItemSlotInfo> GetNewerVersionSlotList(int32_t episodeCode) const;

private:
    // A slot id with a slot number (1 to 99) under an episode; others are skipped with a log line.
    bool IsSlotOverride(const AlteredDecorationItemSlotInfo& slot) const;
    // Slot id -> position in listAlteredSlots.
    std::map<int32_t, size_t> _dicAlteredSlots;
};
NESTWELL_JSON(AlteredDecorationItemSlotInfoContainer, listAlteredSlots)
