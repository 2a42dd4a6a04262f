/*
 * Formats numbers with thousands commas and time spans as clock text; ClockText does the shared
 * formatting, and its callers first turn away spans of zero or less.
 */
#include "framework/util/StringUtil.h"

#include <fmt/format.h>

namespace YorlUtil {

namespace {
// The "hh':'mm':'ss" text of a positive span: the hours part without the days.
std::string ClockText(VexaFramework::TimeSpan span) {
    int64_t total = std::chrono::duration_cast<std::chrono::seconds>(span).count();
    int64_t hours = (total / 3600) % 24;
    int64_t minutes = (total / 60) % 60;
    int64_t seconds = total % 60;
    return fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
}
}  // namespace

std::string StringUtil::FormatNumber(int32_t value) {
    // Widened before negating so that the lowest int32_t does not overflow.
    std::string digits =
        std::to_string(value < 0 ? -static_cast<int64_t>(value) : static_cast<int64_t>(value));
    std::string out;
    // The length of the short first group: 1234567 has lead 1 and gets commas before digits 1 and
    // 4, counted from 0. With lead 0, the i > 0 test prevents a leading comma.
    int lead = static_cast<int>(digits.size() % 3);
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (static_cast<int>(i) - lead) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

std::string StringUtil::ToTimeString(VexaFramework::TimeSpan span) {
    if (VexaFramework::TotalSeconds(span) <= 0)
        return "00:00:00";
    // Whole days vanish here: 25 hours give 01:00:00, while To_DayTimeString gives 1D 01:00:00.
    return ClockText(span);
}

std::string StringUtil::To_DayTimeString(VexaFramework::TimeSpan span) {
    if (VexaFramework::TotalSeconds(span) <= 0)
        return "00:00:00";
    if (span < std::chrono::hours(24))
        return ToTimeString(span);
    int64_t days = std::chrono::duration_cast<std::chrono::seconds>(span).count() / 86400;
    return fmt::format("{}D {}", days, ClockText(span));
}

}  // namespace YorlUtil
