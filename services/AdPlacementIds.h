#pragma once
// The ad placements of the server's ad rows (`aid`).
#include <cstdint>
#include <string>

enum class SPEC_AD_ID : int32_t {
    LIFE_ZERO = 1,
    START_3_MOVE = 2,
    LEVEL_FAIL_MOVE_3 = 3,
    COIN_50_PERCENT = 4,
    INTERSTITIAL_LEVEL_COUNT_2 = 5,
    INTERSTITIAL_LEVEL_FAIL_COUNT_2 = 6,
    LOBBY_REWARD = 7,
    OFFER_WALL_IN_SHOP = 8,
    OFFER_WALL_CLOSE_SHOP = 9,
};

// The member name ("LIFE_ZERO"); the number for a value outside the list.
std::string EnumName(SPEC_AD_ID value);
