#pragma once
// One analytics row of the level being played: what the player did (`action`) and a snapshot of
// the level at that moment (moves left, the first four goals with what is still to collect, the
// obstacle hits still on the board). The rows of one try are kept by the in-level state and
// travel with the level-end report.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "board/BigqueryAction.h"

struct IngamePlayDataBigQuery {
    static constexpr size_t GOAL_PLACES = 4;

    int32_t gid = 0;
    int32_t move = 0;
    // The level's first goals in goal order; an empty code and 0 for a place without a goal.
    std::string t_1, t_2, t_3, t_4;
    int32_t t_1_count = 0, t_2_count = 0, t_3_count = 0, t_4_count = 0;
    int32_t obs_count = 0;
    int32_t action = 0;  // a BIGQUERY_ACTION

    // The goal place i (0 to 3): its code and its count.
    std::array<std::string*, GOAL_PLACES> GoalCodes() { return {&t_1, &t_2, &t_3, &t_4}; }
    std::array<int32_t*, GOAL_PLACES> GoalCounts() {
        return {&t_1_count, &t_2_count, &t_3_count, &t_4_count};
    }
};
