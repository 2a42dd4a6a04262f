#pragma once
// One analytics row of the level being played: who played (`uid`, the session), when (`date`),
// what the player did (`action`) and a snapshot of the level at that moment (moves left, the first
// four goals with what is still to collect, the obstacle hits still on the board). The rows of
// one try are kept by the in-level state and travel with the level-end report as JSON objects
// whose keys follow the order of the fields below.
//
// Times are UTC as "yyMMddHHmmss" with the 24-hour hour, for `date` and for the time part of
// `session_id` alike, so that two rows never read the same for different moments.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>
#include "board/content/BigqueryAction.h"
#include "framework/util/DateTime.h"

struct IngamePlayDataBigQuery {
    static constexpr size_t GOAL_PLACES = 4;
    static constexpr const char* DEFAULT_LAST_UPDATE_DATE = "2020-03-19 07:27:56";

    std::string uid;
    int32_t gid = 0;
    std::string date;
    std::string session_id;
    std::string nation;
    std::string platform = "android";
    int32_t move = 0;
    // The level's first goals in goal order; an empty code and 0 for a place without a goal.
    std::string t_1, t_2, t_3, t_4;
    int32_t t_1_count = 0, t_2_count = 0, t_3_count = 0, t_4_count = 0;
    int32_t obs_count = 0;
    int32_t action = 0;  // a BIGQUERY_ACTION
    std::string last_update_date = DEFAULT_LAST_UPDATE_DATE;
    int32_t play_count = 0;

    // The goal place i (0 to 3): its code and its count.
    std::array<std::string*, GOAL_PLACES> GoalCodes() { return {&t_1, &t_2, &t_3, &t_4}; }
    std::array<int32_t*, GOAL_PLACES> GoalCounts() {
        return {&t_1_count, &t_2_count, &t_3_count, &t_4_count};
    }

    // "yyMMddHHmmss" of a UTC moment.
    static std::string TimeText(VexaFramework::DateTime utc);
    // Stamps `date` and `session_id` (uid followed by the same time text).
    void SetTime(VexaFramework::DateTime utc);

    // The row as the level-end request carries it (keys in field order).
    nlohmann::ordered_json ToJson() const;
    // The same values in the plain JSON type of the message records, as a parse of ToJson's text
    // reads them back (a number that is not negative comes back unsigned), built directly.
    nlohmann::json ToPlainJson() const;
    // One line per field: its name, ":", its value, two spaces and a line break.
    std::string ToString() const;
};
