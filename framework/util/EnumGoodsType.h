#pragma once
// The goods areas of the product store (coins, jewels, batteries).
#include <cstdint>

enum class EnumGoodsType : int32_t { Coin = 0, Gem = 1, Battery = 2, NONE = 3 };
