#pragma once
// One reward of a sale or offer package as its slot shows it: the icon sprite named after the
// reward id (its decimal digits for an id without one) and the count text. Unlimited-life time
// (ids 19 to 21, seconds) reads as whole hours from an hour on and as whole minutes below it,
// so 7200 s is "2h", 1800 s "30m" and 3599 s "59m"; every other count is "x" and the number.
#include <cstdint>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/util/PartRef.h"

struct SaleRewardSlot {
    VexaFramework::PartRef<engine::GameObject> slot;
    VexaFramework::PartRef<engine::Image> icon;
    VexaFramework::PartRef<engine::Text> count;

    // A count of 0 or less hides the slot.
    void Set(int32_t itemId, int32_t itemCount);

    static std::string IconName(int32_t itemId);
    static std::string CountText(int32_t itemId, int32_t itemCount);
    // Builds a slot (icon above its count) under `parent`.
    static SaleRewardSlot Build(engine::GameObject& parent, const std::string& name,
                                engine::Vector2 position);
};
