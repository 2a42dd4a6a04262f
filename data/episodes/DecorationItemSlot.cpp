/*
 * Answers what a decoration slot costs and shows, and takes in server overrides. The placed
 * variant index drives the price and picture queries: a negative index means empty and is handled
 * before any lookup by index. Item codes and sprite names are looked up through GetItemID and
 * Sprite, which give no value when the index or atlas is missing. UpdateSlotInfo replaces prices,
 * pay types and priorities together, so later price queries see one version's values.
 */
#include "data/episodes/DecorationItemSlot.h"

#include <fmt/format.h>

#include "framework/codes/Codes.h"
#include "framework/services/SharedLog.h"
#include "framework/util/GlobalFunctions.h"

using VexaFramework::GlobalFunctions;

EnumSlotPayType DecorationItemSlot::CurrentPayType() const {
    // Tested here so that an empty slot gets its own log text; GetPayType would otherwise log a
    // missing pair for the negative index.
    if (CurrnetSelectedItemIdx < 0) {
        VexaFramework::SharedLog::Error(fmt::format("{0} slot has no placed variant to price", slotID));
        return EnumSlotPayType::Coin;
    }
    return GetPayType(CurrnetSelectedItemIdx);
}

int32_t DecorationItemSlot::CurrentPrice() const {
    if (CurrnetSelectedItemIdx < 0) {
        VexaFramework::SharedLog::Error(fmt::format("{0} slot has no placed variant to price", slotID));
        return 0;
    }
    return GetPrice(CurrnetSelectedItemIdx);
}

std::optional<int32_t> DecorationItemSlot::GetItemID(int32_t idx) const {
    if (idx < 0 || idx >= static_cast<int32_t>(itemList.size()))
        return std::nullopt;
    return itemList[static_cast<size_t>(idx)].itemID;
}

std::optional<std::string> DecorationItemSlot::Sprite(const std::string& name) const {
    if (!episodeAtlas)
        return std::nullopt;
    return episodeAtlas->GetSprite(name);
}

std::optional<std::string> DecorationItemSlot::GetSlotDecorationImage() const {
    // The empty test comes first, so a demolition slot still shows its default picture until it is
    // filled.
    if (CurrnetSelectedItemIdx < 0)
        return GetDefaultDecorationImage();
    if (IsDemolitionSlot())
        return std::nullopt;
    return GetSlotDecorationImage(CurrnetSelectedItemIdx);
}

std::optional<std::string> DecorationItemSlot::GetSlotDecorationImage(int32_t idx) const {
    const std::optional<int32_t> itemID = GetItemID(idx);
    if (!itemID)
        return std::nullopt;
    return Sprite(GlobalFunctions::GetSlotImageName(*itemID));
}

std::optional<std::string> DecorationItemSlot::GetDefaultDecorationImage() const {
    if (!hasDefaultImage)
        return std::nullopt;
    return Sprite(GlobalFunctions::GetSlotImageName(VexaFramework::SlotId(slotID).DefaultImage().Value()));
}

std::optional<std::string> DecorationItemSlot::TryGetAnimationObj(int32_t nIdx) const {
    // The first variant decides for the whole slot: if its prefItem is empty, the answer is none
    // even when variant nIdx has a template. If the first has one, variant nIdx must still have
    // its own.
    if (itemList.empty() || itemList.front().prefItem.empty() || nIdx < 0)
        return std::nullopt;
    return GetSlotDecorationAnimatopmObject(nIdx);
}

std::optional<std::string> DecorationItemSlot::GetSlotDecorationAnimatopmObject(int32_t idx) const {
    if (idx < 0 || idx >= static_cast<int32_t>(itemList.size()))
        return std::nullopt;
    const std::string& pref = itemList[static_cast<size_t>(idx)].prefItem;
    if (pref.empty())
        return std::nullopt;
    return pref;
}

bool DecorationItemSlot::UpdateSlotInfo(const AlteredDecorationItemSlotInfo& newInfo) {
    if (newInfo.slotID != slotID) {
        VexaFramework::SharedLog::Error(fmt::format("{0} slot sync error!", slotID));
        return false;
    }
    // Compares the raw slotVersion, not SlotVersion(). A fresh slot holds 0, so an override of
    // version 1 applies although SlotVersion() already answers 1, while one of version 0 changes
    // nothing.
    if (newInfo.version == slotVersion)
        return false;
    if (newInfo.version < slotVersion) {
        VexaFramework::SharedLog::Error(
            fmt::format("{0} slot version sync error! : {1}, {2}", slotID, slotVersion, newInfo.version));
        return false;
    }
    // Recorded with the values below, so receiving the same override again stops at the equality
    // test. After version 3, version 2 is logged and refused.
    slotVersion = newInfo.version;
    price = newInfo.price;
    priority_1 = newInfo.priority_1;
    priority_2 = newInfo.priority_2;
    slot_1_pay_type = newInfo.slot_1_pay_type;
    slot_1_price = newInfo.slot_1_price;
    slot_2_pay_type = newInfo.slot_2_pay_type;
    slot_2_price = newInfo.slot_2_price;
    slot_3_pay_type = newInfo.slot_3_pay_type;
    slot_3_price = newInfo.slot_3_price;
    slot_4_pay_type = newInfo.slot_4_pay_type;
    slot_4_price = newInfo.slot_4_price;
    slot_5_pay_type = newInfo.slot_5_pay_type;
    slot_5_price = newInfo.slot_5_price;
    return true;
}
