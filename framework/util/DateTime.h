#pragma once
// Moments and spans of wall-clock time in ticks of 100 ns, counted from 1970-01-01 00:00:00
// (the system clock's epoch). Coarser std::chrono durations convert to them implicitly.
#include <chrono>
#include <cstdint>

namespace VexaFramework {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
using TimeSpan = Ticks;
using DateTime = std::chrono::time_point<std::chrono::system_clock, Ticks>;

inline DateTime UtcNow() {
    return std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now());
}

// The span in fractional seconds and hours.
inline double TotalSeconds(TimeSpan span) {
    return std::chrono::duration<double>(span).count();
}
inline double TotalHours(TimeSpan span) {
    return std::chrono::duration<double, std::ratio<3600>>(span).count();
}

}  // namespace VexaFramework
