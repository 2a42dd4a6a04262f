#pragma once
// Ids of the start boosters and of the in-level items, as the player's stock, the shop and the
// level-end report know them.
#include <cstdint>
#include <string>

enum class BOOSTER_IID : int32_t { ROCKET = 6, TNT = 7, WILD = 8 };

enum class Enum_ItemIID : int32_t { Hammer = 2, Rocket_V = 3, Bomb = 4, Rocket_H = 5 };

const char* ToString(BOOSTER_IID iid);
const char* ToString(Enum_ItemIID iid);
