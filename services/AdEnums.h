#pragma once
// The placement tags, steps and kinds of the ads, with the member names that analytics sends.
#include <cstdint>
#include <string>

enum class MEDIATION_TYPE : int32_t { ADMOB = 0, APPLOVIN_MAX = 1 };

// The placement of a rewarded request (and of the two interstitial triggers in analytics).
enum class Enum_AD_Type : int32_t {
    Life_Popup = 0,
    Booster_Slide = 1,
    Item_Popup = 2,
    move3_Popup = 3,
    move3_Popup_Ingame = 4,
    x2_Coin = 5,
    Fail_Count = 6,
    Clear_Count = 7,
    LobbyJewel = 8,
    OFFERWALL = 9,
    ADObject = 10,
    EpisodeUnlock = 11,
    Spin = 12,
    etc = 13,
};

enum class Enum_AD_Step : int32_t { AD_Start = 0, AD_Loading_fail = 1, AD_Not_Ready = 2, AD_to_game = 3 };

enum class AD_TYPE : int32_t { Rewarded = 0, Interstitial = 1 };

std::string EnumName(Enum_AD_Type value);
std::string EnumName(Enum_AD_Step value);
std::string EnumName(AD_TYPE value);
