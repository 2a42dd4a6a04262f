/*
 * Plain values with no logic, held as rows of GameInfoContainer::adList and found there by aid
 * through GetADSpec.
 */
#pragma once
// One advertisement placement row of the game data (`adList`).
#include <cstdint>
#include <string>

#include "engine/io/Json.h"

struct ADSpec {
    int32_t aid = 0;
    int32_t ad_type = 0;
    int32_t ad_activation = 0;
    int32_t is_reward_ad = 0;
    int32_t unlock_level = 0;
    int32_t cooltime = 0;
    int32_t reg_since_ago = 0;
    int32_t reg_since_after = 0;
    // Views per 24 hours; 0 is unlimited.
    int32_t view_limit = 0;
    int32_t clear_count = 0;
    std::string exclude_country;
    int32_t shown_to_payer = 0;
    int32_t reward_num = 0;

    // Compares all fields, including ones added later, while a new stored field must also be put
    // in the NESTWELL_JSON list below.
    bool operator==(const ADSpec&) const = default;
};
NESTWELL_JSON(ADSpec, aid, ad_type, ad_activation, is_reward_ad, unlock_level, cooltime, reg_since_ago,
              reg_since_after, view_limit, clear_count, exclude_country, shown_to_payer, reward_num)
