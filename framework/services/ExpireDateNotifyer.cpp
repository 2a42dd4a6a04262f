/*
 * Reads a date from text and compares it with the current day in whole days, so the time of day
 * plays no part. Both CheckDay forms end in the same test.
 */
#include "framework/services/ExpireDateNotifyer.h"

#include <regex>

#include "framework/services/SharedLog.h"

namespace VexaFramework {

std::optional<std::chrono::sys_days> ExpireDateNotifyer::ParseDate(const std::string& text) {
    // The \2 demands the same separator twice: "2024-3-5" matches, "2024-3/5" does not.
    static const std::regex separated(R"(^(\d{4})([-/.])(\d{1,2})\2(\d{1,2})(?:[T ].*)?$)");
    static const std::regex compact(R"(^(\d{4})(\d{2})(\d{2})(?:[T ].*)?$)");
    std::smatch m;
    int year = 0;
    unsigned month = 0, day = 0;
    if (std::regex_match(text, m, separated)) {
        year = std::stoi(m[1]);
        month = static_cast<unsigned>(std::stoi(m[3]));
        day = static_cast<unsigned>(std::stoi(m[4]));
    } else if (std::regex_match(text, m, compact)) {
        year = std::stoi(m[1]);
        month = static_cast<unsigned>(std::stoi(m[2]));
        day = static_cast<unsigned>(std::stoi(m[3]));
    } else {
        return std::nullopt;
    }
    std::chrono::year_month_day ymd{std::chrono::year(year), std::chrono::month(month),
                                    std::chrono::day(day)};
    // The patterns check digits alone; this rejects days that do not exist, such as 2023-02-30.
    if (!ymd.ok())
        return std::nullopt;
    return std::chrono::sys_days(ymd);
}

bool ExpireDateNotifyer::CheckDay() const {
    return CheckDay(UtcNow());
}

bool ExpireDateNotifyer::CheckDay(DateTime now) const {
    auto expiry = ParseDate(expireDate);
    if (!expiry) {
        SharedLog::Error("ExpireDateNotifyer: cannot read the date \"" + expireDate + "\"");
        return false;
    }
    // Cutting to the day makes an expiry of 2024-03-05 hold from 00:00 that day, while 23:59 on
    // the 4th is still before it.
    auto today = std::chrono::floor<std::chrono::days>(now);
    if (today >= *expiry) {
        SharedLog::Info("Expire Day");
        return true;
    }
    return false;
}

}  // namespace VexaFramework
