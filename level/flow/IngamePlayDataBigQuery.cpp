/*
 * Turns one analytics row into its time stamp, JSON and text forms. ToJson and ToPlainJson list
 * the same fields separately, so a new field has to be added to both. ToString is built from
 * ToJson and therefore shares its key order.
 */
#include "level/flow/IngamePlayDataBigQuery.h"

#include <ctime>

#include <fmt/format.h>

std::string IngamePlayDataBigQuery::TimeText(VexaFramework::DateTime utc) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(utc.time_since_epoch()).count();
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm parts{};
    // gmtime_r gives UTC whatever the device's time zone is.
    gmtime_r(&t, &parts);
    // tm_year counts from 1900 and tm_mon from 0, so a year of 124 prints 24 and a month of 2
    // prints 03.
    return fmt::format("{:02}{:02}{:02}{:02}{:02}{:02}", parts.tm_year % 100, parts.tm_mon + 1, parts.tm_mday,
                       parts.tm_hour, parts.tm_min, parts.tm_sec);
}

void IngamePlayDataBigQuery::SetTime(VexaFramework::DateTime utc) {
    date = TimeText(utc);
    // The id takes the uid as it is now; changing uid afterwards leaves the old one in session_id.
    session_id = uid + date;
}

nlohmann::ordered_json IngamePlayDataBigQuery::ToJson() const {
    nlohmann::ordered_json j;
    j["uid"] = uid;
    j["gid"] = gid;
    j["date"] = date;
    j["session_id"] = session_id;
    j["nation"] = nation;
    j["platform"] = platform;
    j["move"] = move;
    j["t_1"] = t_1;
    j["t_2"] = t_2;
    j["t_3"] = t_3;
    j["t_4"] = t_4;
    j["t_1_count"] = t_1_count;
    j["t_2_count"] = t_2_count;
    j["t_3_count"] = t_3_count;
    j["t_4_count"] = t_4_count;
    j["obs_count"] = obs_count;
    j["action"] = action;
    j["last_update_date"] = last_update_date;
    j["play_count"] = play_count;
    return j;
}

nlohmann::json IngamePlayDataBigQuery::ToPlainJson() const {
    // The cast picks the stored number type: 7 becomes unsigned and -1 stays signed, as the
    // library's parser would type them.
    auto number = [](int32_t v) {
        return v >= 0 ? nlohmann::json(static_cast<uint64_t>(v)) : nlohmann::json(static_cast<int64_t>(v));
    };
    nlohmann::json j = nlohmann::json::object();
    j["uid"] = uid;
    j["gid"] = number(gid);
    j["date"] = date;
    j["session_id"] = session_id;
    j["nation"] = nation;
    j["platform"] = platform;
    j["move"] = number(move);
    j["t_1"] = t_1;
    j["t_2"] = t_2;
    j["t_3"] = t_3;
    j["t_4"] = t_4;
    j["t_1_count"] = number(t_1_count);
    j["t_2_count"] = number(t_2_count);
    j["t_3_count"] = number(t_3_count);
    j["t_4_count"] = number(t_4_count);
    j["obs_count"] = number(obs_count);
    j["action"] = number(action);
    j["last_update_date"] = last_update_date;
    j["play_count"] = number(play_count);
    return j;
}

std::string IngamePlayDataBigQuery::ToString() const {
    std::string text;
    // The row is kept in a local: items() of a temporary would outlive the row it walks.
    const auto row = ToJson();
    // String values are taken raw because dump() would put quotes around them.
    for (const auto& [key, value] : row.items())
        text += key + ":" + (value.is_string() ? value.get<std::string>() : value.dump()) + "  \n";
    return text;
}
