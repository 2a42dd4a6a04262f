/*
 * Gives the member names of the app-event enumerations. Each overload holds its own table and
 * leaves the lookup and the fallback to NameOf, so a table has to list the names in the numeric
 * order of its enum, without gaps.
 */
#include "services/AppEventEnums.h"

#include <array>

namespace {

template <size_t N, class E>
std::string NameOf(const std::array<const char*, N>& names, E value) {
    // Negative numbers become very large here and miss the table like other unlisted ones. For
    // COIN_EARNED_BY, 4 gives "Rent_fee" and 6 gives "6".
    auto i = static_cast<size_t>(value);
    return i < N ? names[i] : std::to_string(static_cast<int32_t>(value));
}

}  // namespace

std::string EnumName(COIN_EARNED_BY value) {
    static constexpr std::array<const char*, 6> names = {
        "Purchased_with_Real_Money", "Spin", "Episode_Clear_Reward", "Star_Reward", "Rent_fee",
        "Rent_fee_One_more"};
    return NameOf(names, value);
}

std::string EnumName(COIN_COUNSUME_CATEGORY value) {
    static constexpr std::array<const char*, 2> names = {"Object", "etc"};
    return NameOf(names, value);
}

std::string EnumName(JEWEL_EARNED_BY value) {
    static constexpr std::array<const char*, 2> names = {"Purchased_with_Real_Money", "Spin"};
    return NameOf(names, value);
}

std::string EnumName(Enum_AppEvent_ButtonType value) {
    static constexpr std::array<const char*, 10> names = {"LevelStart",      "BluePrint", "Episode", "Slot",
                                                          "Jewel",           "Life",      "Object",  "Option",
                                                          "Episode_Special", "NA"};
    return NameOf(names, value);
}

// The enum itself is defined in net/CatalogueEnums.h, so a member added or renumbered there needs
// the same change in this table.
std::string EnumName(Enum_JewelUseType value) {
    static constexpr std::array<const char*, 11> names = {
        "None",    "Move5",          "FirstBoost",     "Buy5Life",    "X2Coin", "Ingame_Item",
        "Booster", "Premium_Object", "Episode_Unlock", "Rent_Fee_2X", "ETC"};
    return NameOf(names, value);
}
