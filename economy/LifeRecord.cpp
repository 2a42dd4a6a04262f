/*
 * Turns elapsed clock time into lives by changing the LifeInfo it was handed. The refill clock is
 * a pair: remainTime holds the seconds left as of lastUpdatedDate, so the two must move together.
 * A catch-up settles the cap first, then counts lives, then stamps the record; reaching the cap
 * goes through SetAsMaxLife, which resets the pair. The cap itself is the global
 * DefineValues::MAX_LIFE, not a field of the record.
 */
#include "economy/LifeRecord.h"

#include <algorithm>
#include <limits>

#include "data/defines/DefineValues.h"
#include "framework/util/DateTime.h"
#include "framework/util/GlobalFunctions.h"

namespace {
int32_t ClampTo32(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
}  // namespace

LifeRecord::LifeRecord(LifeInfo& info, std::recursive_mutex& lock, Clock now)
    : _info(info), _lock(lock), _now(std::move(now)) {}

int64_t LifeRecord::UnixNow() {
    return VexaFramework::GlobalFunctions::ToUnixTime(VexaFramework::UtcNow());
}

void LifeRecord::UpdateLifeInfo() {
    {
        std::lock_guard guard(_lock);
        ApplyCap();
        const int64_t now = Now();
        // A negative stamp marks a record that was filled; starting from now keeps the time spent
        // full from being paid out as lives.
        if (_info.lastUpdatedDate < 0)
            _info.lastUpdatedDate = now;
        if (_info.unlimitedLifeEndDate < now)
            _info.unlimitedLifeEndDate = -1;
        const int64_t elapsed = now - _info.lastUpdatedDate;
        if (elapsed >= LIFE_GENERATION_TIME)
            AddLife(ClampTo32(elapsed / LIFE_GENERATION_TIME));
        if (_info.life_count < DefineValues::MAX_LIFE()) {
            // remainTime is still the value at the old stamp. With 600 left and 4500 seconds gone,
            // the division gave two lives and r is 900; that passes 600, so a third life is added
            // and 600 - 900 + 1800 = 1500 seconds remain.
            const int64_t r = elapsed % LIFE_GENERATION_TIME;
            if (r < _info.remainTime) {
                _info.remainTime = ClampTo32(_info.remainTime - r);
            } else {
                _info.remainTime = ClampTo32(_info.remainTime - r + LIFE_GENERATION_TIME);
                AddLife(1);
            }
        } else {
            SetAsMaxLife();
        }
        UpdateLastDate();
    }
    if (_info.onUpdateLifeCount)
        _info.onUpdateLifeCount();
}

void LifeRecord::SetAsMaxLife() {
    std::lock_guard guard(_lock);
    _info.remainTime = LIFE_GENERATION_TIME;
    _info.lastUpdatedDate = -1;
    _info.life_count = DefineValues::MAX_LIFE();
}

void LifeRecord::ApplyCap() {
    std::lock_guard guard(_lock);
    if (_info.raisedMaxLife <= 0)
        return;
    if (_info.raisedMaxLifeEndDate > Now()) {
        DefineValues::MAX_LIFE() = _info.raisedMaxLife;
        return;
    }
    ClearRaisedCap();
}

void LifeRecord::SetRaisedCap(int32_t cap, int64_t until) {
    std::lock_guard guard(_lock);
    _info.raisedMaxLife = cap;
    _info.raisedMaxLifeEndDate = until;
    ApplyCap();
}

void LifeRecord::ClearRaisedCap() {
    std::lock_guard guard(_lock);
    _info.raisedMaxLife = 0;
    _info.raisedMaxLifeEndDate = 0;
    DefineValues::MAX_LIFE() = DefineValues::BASE_MAX_LIFE;
    if (_info.life_count >= DefineValues::MAX_LIFE())
        SetAsMaxLife();
}

void LifeRecord::AddLife(int32_t nCount) {
    const int64_t sum = static_cast<int64_t>(_info.life_count) + nCount;
    if (sum >= DefineValues::MAX_LIFE()) {
        SetAsMaxLife();
        return;
    }
    _info.life_count = static_cast<int32_t>(std::max<int64_t>(sum, 0));
}

bool LifeRecord::UseLife() {
    if (GetUnlimitedTimeLeft() > 0)
        return true;
    if (_info.life_count <= 0)
        return false;
    // A full record may carry an old stamp. The catch-up restarts the clock, so the next life is
    // 1800 seconds from this spend; a stamp 1000 seconds old would otherwise leave only 800.
    if (_info.life_count >= DefineValues::MAX_LIFE())
        UpdateLifeInfo();
    _info.life_count = std::max(_info.life_count - 1, 0);
    return true;
}

void LifeRecord::AddUnlimitedLife(int32_t nSeconds) {
    const int64_t now = Now();
    // A passed end is pulled up to now first, so the whole grant counts: 3600 seconds give 3600,
    // or 3900 when 300 were still left.
    if (_info.unlimitedLifeEndDate < now)
        _info.unlimitedLifeEndDate = now;
    _info.unlimitedLifeEndDate += nSeconds;
}

void LifeRecord::UpdateUnlimitedLifeFromServer(int32_t seconds) {
    _info.unlimitedLifeEndDate = Now() + seconds;
}

int32_t LifeRecord::GetSecondsSInceLastSaved() const {
    return ClampTo32(static_cast<int64_t>(_info.remainTime) + _info.lastUpdatedDate - Now());
}

int64_t LifeRecord::GetUnlimitedTimeLeft() const {
    return _info.unlimitedLifeEndDate - Now();
}

void LifeRecord::UpdateLastDate() {
    _info.lastUpdatedDate = Now();
}
