#pragma once
// One server override of a decoration slot: its offer order and the pay types and prices of its
// five variants, with a version (higher is newer). Also the element of `renewedSlotInfo` in the
// episode progress reply.
#include <cstdint>

#include "engine/io/Json.h"

struct AlteredDecorationItemSlotInfo {
    // Episode code * 100 + slot number (1-based).
    int32_t slotID = 0;
    int32_t price = 0;
    int32_t priority_1 = 0;
    int32_t priority_2 = 0;
    int32_t slot_1_pay_type = 0;
    int32_t slot_1_price = 0;
    int32_t slot_2_pay_type = 0;
    int32_t slot_2_price = 0;
    int32_t slot_3_pay_type = 0;
    int32_t slot_3_price = 0;
    int32_t slot_4_pay_type = 0;
    int32_t slot_4_price = 0;
    int32_t slot_5_pay_type = 0;
    int32_t slot_5_price = 0;
    uint32_t version = 0;
};
NESTWELL_JSON(AlteredDecorationItemSlotInfo, slotID, price, priority_1, priority_2, slot_1_pay_type,
              slot_1_price, slot_2_pay_type, slot_2_price, slot_3_pay_type, slot_3_price, slot_4_pay_type,
              slot_4_price, slot_5_pay_type, slot_5_price, version)
