#pragma once
// Texts for counts and remaining times.
#include <cstdint>
#include <string>

#include "framework/util/DateTime.h"

namespace YorlUtil {

class StringUtil {
public:
    // The number with its digits grouped by three ("{0:##,##0}"): 1234567 gives 1,234,567.
    static std::string FormatNumber(int32_t value);
    static std::string ToMoneyString(int32_t value) { return FormatNumber(value); }
    // "hh:mm:ss" of the span (hours 0 to 23, fractions of a second dropped); "00:00:00" when the
    // span is not positive.
    static std::string ToTimeString(VexaFramework::TimeSpan span);
    // As ToTimeString below 24 hours; from 24 hours on "{days}D hh:mm:ss".
    static std::string To_DayTimeString(VexaFramework::TimeSpan span);
};

}  // namespace YorlUtil
