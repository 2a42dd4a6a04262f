#pragma once
// The names of the goods: currency reward ids and the icon of each reward id.
#include <cstdint>

enum class EnumGoodsServerIID : int32_t { Coin = 1000, Gem = 1001, Battery = 1002 };

// The member's name is the sprite name of the reward id's icon.
enum class Enum_PackageItemDetailType : int32_t {
    img_ingame_item_1 = 2,
    img_ingame_item_2 = 3,
    img_ingame_item_4 = 4,
    img_ingame_item_3 = 5,
    R1_b5 = 6,
    T_b5 = 7,
    UFO = 8,
    icon_life = 18,
    icon_unlimited_life = 19,
    icon_life_1hr = 20,
    icon_life_2hr = 21,
};

// The sources of coin and jewel grants (COIN_EARNED_BY, JEWEL_EARNED_BY) are the analytics
// service's enumerations (services/AppEventEnums.h).
