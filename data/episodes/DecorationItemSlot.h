#pragma once
// A decoration slot at run time: the design data plus the version of the server override last
// applied and the variant placed in it (negative = empty). The pictures it answers are sprite
// names from the episode atlas; none where the atlas has no such picture.
#include <cstdint>
#include <optional>
#include <string>

#include "data/episodes/AlteredDecorationItemSlotInfo.h"
#include "data/episodes/DecorationItemSlotInfo.h"

class DecorationItemSlot : public DecorationItemSlotInfo {
public:
    // Version of the server override last applied; 0 until one applies.
    uint32_t slotVersion = 0;
    // 0-based index of the placed variant; -1 (or any negative value) = empty.
    int32_t CurrnetSelectedItemIdx = -1;

    // Pay type and price of the placed variant. An empty slot answers Coin and 0 with a log line.
    EnumSlotPayType CurrentPayType() const;
    int32_t CurrentPrice() const;
    // slotVersion, or 1 while it is 0; sent with every decoration choice.
    uint32_t SlotVersion() const { return slotVersion == 0 ? 1 : slotVersion; }
    int32_t GetCurrentSelectedItemIdx() const { return CurrnetSelectedItemIdx; }
    void SelectDecorationItem(int32_t nIdx) { CurrnetSelectedItemIdx = nIdx; }
    bool IsPlaced() const { return CurrnetSelectedItemIdx >= 0; }
    bool IsDemolitionSlot() const { return slotCategory == 1; }
    // The item code of variant idx, or none when idx is not a position of itemList.
    std::optional<int32_t> GetItemID(int32_t idx) const;

    // The picture the room shows now: the default one while empty, none for a filled demolition
    // slot, else the placed variant's.
    std::optional<std::string> GetSlotDecorationImage() const;
    // The picture of variant idx; none when idx is not a position of itemList (99 shows nothing).
    std::optional<std::string> GetSlotDecorationImage(int32_t idx) const;
    // "{slotID * 10}_img" when hasDefaultImage, else none.
    std::optional<std::string> GetDefaultDecorationImage() const;
    // The animated object template of variant nIdx: none unless the first variant has one and
    // nIdx is not negative.
    std::optional<std::string> TryGetAnimationObj(int32_t nIdx) const;
    std::optional<std::string> GetSlotDecorationAnimatopmObject(int32_t idx) const;

    // Applies one server override when it is newer (unsigned versions); an equal version changes
    // nothing, another slot's or an older one is logged and changes nothing. True when applied.
    bool UpdateSlotInfo(const AlteredDecorationItemSlotInfo& newInfo);
    bool ValidateData() const { return true; }

private:
    std::optional<std::string> Sprite(const std::string& name) const;
};
