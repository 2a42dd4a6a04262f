#pragma once
// The enumerations that the server messages carry as numbers or names.
#include <cstdint>
#include <string>

#include "data/defines/EnumSlotPayType.h"

namespace VexaFramework::Network {

enum class Enum_JewelUseType : int32_t {
    None = 0,
    Move5 = 1,
    FirstBoost = 2,
    Buy5Life = 3,
    X2Coin = 4,
    Ingame_Item = 5,
    Booster = 6,
    Premium_Object = 7,
    Episode_Unlock = 8,
    Rent_Fee_2X = 9,
    ETC = 10,
};

enum class TO_SERVER_LOG_ADID : int32_t {
    ADD_3_MOVE = 1,
    ADD_COIN = 2,
    ADD_LIFE_5 = 3,
    INTERSTITIAL = 4,
    LOBBY_JEWEL = 7,
};

enum class Enum_PurchaseType : int32_t {
    coin = 0,
    cash = 1,
    battery = 2,
    package = 3,
    spo = 4,
    seasonpass = 5
};

enum class enumEpisodeUnLockGoodsType : int32_t { cash = 1, ad = 2 };

// The price kind of a decoration item variant (the episode model's).
using ::EnumSlotPayType;

// The purchase kind's name as the store message carries it ("package").
std::string ToString(Enum_PurchaseType type);
// The use kind's name ("Premium_Object"), as analytics reports it.
std::string ToString(Enum_JewelUseType type);

}  // namespace VexaFramework::Network
