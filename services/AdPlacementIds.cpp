/*
 * Names an ad placement through a table that must stay in the order of the enum.
 */
#include "services/AdPlacementIds.h"

#include <array>

std::string EnumName(SPEC_AD_ID value) {
    static constexpr std::array<const char*, 9> names = {"LIFE_ZERO",
                                                         "START_3_MOVE",
                                                         "LEVEL_FAIL_MOVE_3",
                                                         "COIN_50_PERCENT",
                                                         "INTERSTITIAL_LEVEL_COUNT_2",
                                                         "INTERSTITIAL_LEVEL_FAIL_COUNT_2",
                                                         "LOBBY_REWARD",
                                                         "OFFER_WALL_IN_SHOP",
                                                         "OFFER_WALL_CLOSE_SHOP"};
    auto n = static_cast<int32_t>(value);
    // The ids start at 1, so the table is read at n - 1: 3 gives names[2], "LEVEL_FAIL_MOVE_3",
    // while 0 and 10 fall outside and come back as "0" and "10".
    return n >= 1 && n <= 9 ? names[static_cast<size_t>(n - 1)] : std::to_string(n);
}
