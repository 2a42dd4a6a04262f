#pragma once
// Dates written in ISO 8601, read as universal time whatever the device's culture: "2026-11-27"
// (midnight), "2026-11-27T09:30:00Z", "2026-11-27T09:30Z" or with an offset ("+09:00", "-0130").
// A text that is not such a date (a wrong field count, a month 13, February 30, trailing
// characters) is an error, never a guess.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Seconds since 1970-01-01T00:00:00Z, or none for a text that is not an ISO 8601 date.
std::optional<int64_t> ParseIsoDateUtc(std::string_view text);
// The day of a moment as "YYYY-MM-DD" in universal time.
std::string IsoDayOf(int64_t unixSeconds);
// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int32_t year, int32_t month, int32_t day);

}  // namespace engine
