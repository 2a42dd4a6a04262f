/*
 * Gives pay types and prices by variant index, gathering the numbered fields into arrays in
 * variant order. Both getters check the index first and fall back to Coin or 0.
 */
#include "data/episodes/DecorationItemSlotInfo.h"

#include <string>

#include "framework/services/SharedLog.h"

namespace {
// Bounds the index by the five pairs, not by the length of itemList. It must pass before the cast
// to size_t, where -1 would become a huge position.
bool IsPairIndex(int32_t slotID, int32_t index) {
    if (index >= 0 && index < DecorationItemSlotInfo::MaxVariantCount)
        return true;
    VexaFramework::SharedLog::Error(std::to_string(slotID) + " slot has no pay type and price for variant " +
                                    std::to_string(index));
    return false;
}
}  // namespace

std::array<int32_t, DecorationItemSlotInfo::MaxVariantCount> DecorationItemSlotInfo::slotPayTypeList() const {
    return {slot_1_pay_type, slot_2_pay_type, slot_3_pay_type, slot_4_pay_type, slot_5_pay_type};
}

std::array<int32_t, DecorationItemSlotInfo::MaxVariantCount> DecorationItemSlotInfo::slotPriceList() const {
    return {slot_1_price, slot_2_price, slot_3_price, slot_4_price, slot_5_price};
}

EnumSlotPayType DecorationItemSlotInfo::GetPayType(int32_t index) const {
    if (!IsPairIndex(slotID, index))
        return EnumSlotPayType::Coin;
    // Index 0 reads slot_1_pay_type. The stored number is cast unchecked, so a value without a
    // named enumerator reaches the caller as it is.
    return static_cast<EnumSlotPayType>(slotPayTypeList()[static_cast<size_t>(index)]);
}

int32_t DecorationItemSlotInfo::GetPrice(int32_t index) const {
    if (!IsPairIndex(slotID, index))
        return 0;
    return slotPriceList()[static_cast<size_t>(index)];
}
