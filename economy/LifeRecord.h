#pragma once
// The rules of the lives record (data's LifeInfo, stored in the player's cache file): the
// catch-up that turns elapsed time into lives, spending, adding and unlimited life. A LifeRecord
// is a view: it works on the record it is given, with the clock and the lock of its owner (the
// lives service), so tests run it on a manual clock.
//
//   LifeRecord record(info, lock, [] { return now; });
//   record.UpdateLifeInfo();
//   if (record.UseLife()) ...
//
// Every time sum is done in 64 bits: the record's times are Unix seconds, and a fresh record
// (last stamp 0, 1970) catches up some fifty years at once. Counts and seconds handed back in
// 32 bits are clamped to their range, never wrapped.
#include <cstdint>
#include <functional>
#include <mutex>

#include "data/records/LifeInfo.h"

class LifeRecord {
public:
    using Clock = std::function<int64_t()>;

    static constexpr int32_t LIFE_GENERATION_TIME = 1800;

    LifeRecord(LifeInfo& info, std::recursive_mutex& lock, Clock now);

    // Unix seconds of the system clock.
    static int64_t UnixNow();

    // The catch-up: lives for the time since the last stamp, the refill clock, the end of
    // unlimited life cleared once passed; then the stamp is now and onUpdateLifeCount runs.
    void UpdateLifeInfo();
    // Full: remainTime 1800, no stamp, life_count the cap.
    void SetAsMaxLife();
    // The cap the record holds becomes DefineValues::MAX_LIFE: its raised cap until the raise's
    // end; once the end has passed, the base cap again (lives above it are cut to it) and the
    // raise is forgotten. A record that holds no raise leaves the cap as it is.
    void ApplyCap();
    // Raises the cap to `cap` until Unix second `until` (kept in the record), or, with an end
    // already passed, puts the base cap back.
    void SetRaisedCap(int32_t cap, int64_t until);
    // The base cap from now on; lives above it are cut to it.
    void ClearRaisedCap();
    // Adds lives; reaching the cap (or passing it) makes the record full.
    void AddLife(int32_t nCount);
    // True and one life less, or true without spending during unlimited life; false at 0 lives.
    bool UseLife();
    // Unlimited life until `nSeconds` after the later of now and the current end.
    void AddUnlimitedLife(int32_t nSeconds);
    // The end of unlimited life is now + the seconds the server's player record reports.
    void UpdateUnlimitedLifeFromServer(int32_t seconds);
    // Seconds from now to the next life.
    int32_t GetSecondsSInceLastSaved() const;
    int64_t GetUnlimitedTimeLeft() const;
    void UpdateLastDate();

    LifeInfo& info() { return _info; }

private:
    int64_t Now() const { return _now ? _now() : UnixNow(); }

    LifeInfo& _info;
    std::recursive_mutex& _lock;
    Clock _now;
};
