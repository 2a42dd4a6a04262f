#pragma once
// One item variant of a decoration slot: its item code (slot id * 10 + variant index + 1), and,
// in the design data, an optional animated object shown in place of or over the picture.
#include <cstdint>
#include <string>

#include "engine/io/Json.h"

struct DecorationItem {
    int32_t itemID = 0;
};
NESTWELL_JSON(DecorationItem, itemID)

struct DecorationItemDetail : DecorationItem {
    std::string spriteName;
    // Name of the object template shown animated; empty when the variant has none.
    std::string prefItem;
};
NESTWELL_JSON_DERIVED(DecorationItemDetail, DecorationItem, spriteName, prefItem)
