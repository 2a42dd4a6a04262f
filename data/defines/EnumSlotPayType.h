#pragma once
// The price kind of a decoration item variant: coins, jewels, or a watched rewarded video.
#include <cstdint>

enum class EnumSlotPayType : int32_t { Coin = 0, Jewel = 1, AD = 2 };
