#pragma once
// The lives record, stored inside the player's cache file as `lifeData`. The record is data
// only here; the lives service of the economy keeps it current (the catch-up and the spending).
#include <cstdint>
#include <functional>

#include "engine/io/Json.h"

struct LifeInfo {
    int32_t life_count = 0;
    // Seconds from lastUpdatedDate until the next life; 1800 when lives are full.
    int32_t remainTime = 0;
    // Unix seconds; -1 when there is none.
    int64_t unlimitedLifeEndDate = 0;
    // Unix seconds of the last catch-up; -1 when unset.
    int64_t lastUpdatedDate = 0;
    // A cap above the base one (the VIP season pass's 8) and the Unix second it ends; 0 when the
    // base cap holds. Stored so that a restart keeps the raised cap (and the lives above the base
    // one) until the season's end, before the season is read from the server again.
    int32_t raisedMaxLife = 0;
    int64_t raisedMaxLifeEndDate = 0;

    // Called after every catch-up; not stored.
    std::function<void()> onUpdateLifeCount;
};
NESTWELL_JSON(LifeInfo, life_count, remainTime, unlimitedLifeEndDate, lastUpdatedDate, raisedMaxLife,
              raisedMaxLifeEndDate)
