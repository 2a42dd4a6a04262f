/*
 * Turns ad enumerators into the texts that events carry. The placement and step versions index a
 * name table by the enumerator's number, so each table must stay in the order of its enum.
 */
#include "services/AdEnums.h"

#include <array>

std::string EnumName(Enum_AD_Type value) {
    static constexpr std::array<const char*, 14> names = {
        "Life_Popup", "Booster_Slide", "Item_Popup",  "move3_Popup", "move3_Popup_Ingame",
        "x2_Coin",    "Fail_Count",    "Clear_Count", "LobbyJewel",  "OFFERWALL",
        "ADObject",   "EpisodeUnlock", "Spin",        "etc"};
    // A negative value wraps to a huge index and fails the bound check, so -1 comes back as "-1"
    // and 14 as "14".
    auto i = static_cast<size_t>(value);
    return i < names.size() ? names[i] : std::to_string(static_cast<int32_t>(value));
}

std::string EnumName(Enum_AD_Step value) {
    static constexpr std::array<const char*, 4> names = {"AD_Start", "AD_Loading_fail", "AD_Not_Ready",
                                                         "AD_to_game"};
    auto i = static_cast<size_t>(value);
    return i < names.size() ? names[i] : std::to_string(static_cast<int32_t>(value));
}

std::string EnumName(AD_TYPE value) {
    // There is no numeric fallback here: whatever is not Rewarded reads as "Interstitial".
    return value == AD_TYPE::Rewarded ? "Rewarded" : "Interstitial";
}
