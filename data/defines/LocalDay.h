#pragma once
// Calendar days on the local clock as one number, yyyymmdd (27 December 2026 is 20261227), so
// that "the same day" means the same date and not only the same day of the month.
#include <cstdint>
#include <ctime>

class LocalDay {
public:
    // The local date of `time` (seconds since 1970).
    static int32_t FromUnixTime(std::time_t time);
    // Today's local date.
    static int32_t Today();
};
