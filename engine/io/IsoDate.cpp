/*
 * Converts between ISO dates and seconds since 1970 with integer arithmetic alone. The parser goes
 * through the text once, checks fixed-width fields, turns the date into a day count through
 * DaysFromCivil, then adds the time and takes off the zone offset. IsoDayOf runs the calendar
 * arithmetic backwards and drops the time of day.
 */
#include "engine/io/IsoDate.h"

#include <cstdio>

namespace engine {

namespace {

// Reads exactly `count` ASCII digits; a sign, a space or a text that ends too soon fails. `out` is
// written only on success.
bool Digits(std::string_view text, size_t at, size_t count, int32_t& out) {
    if (at + count > text.size())
        return false;
    int32_t value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    out = value;
    return true;
}

bool IsLeap(int32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int32_t DaysInMonth(int32_t year, int32_t month) {
    static const int32_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month indexes the table, so callers must have checked that it is 1 to 12.
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

}  // namespace

int64_t DaysFromCivil(int32_t year, int32_t month, int32_t day) {
    // Howard Hinnant's days_from_civil.
    const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Years run from March (0) to February (11), which puts the leap day last. 1970-01-01 is thus
    // in year 1969: era 4, yoe 369, doy 306, doe 135080, and the result is day 0.
    const int64_t mp = (month + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

std::optional<int64_t> ParseIsoDateUtc(std::string_view text) {
    int32_t year = 0, month = 0, day = 0;
    // The length test comes first because text[4] and text[7] are indexed directly.
    if (text.size() < 10 || !Digits(text, 0, 4, year) || text[4] != '-' || !Digits(text, 5, 2, month) ||
        text[7] != '-' || !Digits(text, 8, 2, day))
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return std::nullopt;
    int64_t seconds = DaysFromCivil(year, month, day) * 86400;
    if (text.size() == 10)
        return seconds;
    if (text[10] != 'T' && text[10] != 't' && text[10] != ' ')
        return std::nullopt;
    int32_t hour = 0, minute = 0, second = 0;
    size_t at = 11;
    if (!Digits(text, at, 2, hour) || at + 2 >= text.size() || text[at + 2] != ':' ||
        !Digits(text, at + 3, 2, minute))
        return std::nullopt;
    at += 5;
    if (at < text.size() && text[at] == ':') {
        if (!Digits(text, at + 1, 2, second))
            return std::nullopt;
        at += 3;
        // Fractions of a second are read and dropped.
        if (at < text.size() && text[at] == '.') {
            ++at;
            const size_t first = at;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
            if (at == first)
                return std::nullopt;
        }
    }
    if (hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    seconds += hour * 3600 + minute * 60 + second;
    // A date with a time must say its zone: "Z" or an offset from universal time.
    if (at >= text.size())
        return std::nullopt;
    if (text[at] == 'Z' || text[at] == 'z')
        return at + 1 == text.size() ? std::optional<int64_t>(seconds) : std::nullopt;
    if (text[at] != '+' && text[at] != '-')
        return std::nullopt;
    const int sign = text[at] == '+' ? 1 : -1;
    int32_t offHour = 0, offMinute = 0;
    if (!Digits(text, at + 1, 2, offHour))
        return std::nullopt;
    size_t end = at + 3;
    if (end < text.size() && text[end] == ':')
        ++end;
    // The offset must end the text and needs its minutes: "+0900" and "+09:00" pass, "+09" does
    // not.
    if (!Digits(text, end, 2, offMinute) || end + 2 != text.size() || offHour > 23 || offMinute > 59)
        return std::nullopt;
    // A zone ahead of universal time shows a later clock, so its offset is subtracted: 09:30+09:00
    // is 00:30Z.
    return seconds - sign * (offHour * 3600 + offMinute * 60);
}

std::string IsoDayOf(int64_t unixSeconds) {
    // Howard Hinnant's civil_from_days.
    int64_t z = (unixSeconds >= 0 ? unixSeconds : unixSeconds - 86399) / 86400 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing. The last day of an era, 146096, gives 145999 / 365
    // = 399; without the final term it would reach 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02lld-%02lld", static_cast<long long>(y),
                  static_cast<long long>(m), static_cast<long long>(d));
    return buffer;
}

}  // namespace engine
