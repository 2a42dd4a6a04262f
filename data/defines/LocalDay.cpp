/*
 * Packs the local date into decimal digits, or answers 0 when the time cannot be converted.
 */
#include "data/defines/LocalDay.h"

int32_t LocalDay::FromUnixTime(std::time_t time) {
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets below.
    if (localtime_r(&time, &local) == nullptr)
        return 0;
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

int32_t LocalDay::Today() {
    return FromUnixTime(std::time(nullptr));
}
