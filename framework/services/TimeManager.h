#pragma once
// The table of named countdowns (see TimeCounter). Every operation on a key that is not in the
// table does nothing and gives 0, false or none. Counters live across scene changes; their
// owners remove their keys.
//
//   TimeManager::Add("Hint", 4.f, 1.f);
//   hintTick_ = TimeManager::AddTickListener("Hint", this, [this](float left) { OnHintTick(left); });
#include <map>
#include <memory>
#include <string>

#include "framework/services/TimeCounter.h"

namespace VexaFramework {

class TimeManager {
public:
    // A new ticking counter; on an existing key the same as AddTime (the interval is ignored).
    static void Add(const std::string& key, float time, float interval);
    // Sets the remaining time; a stopped counter starts ticking again.
    static void RefreshTime(const std::string& key, float time);
    // Adds to the remaining time; a stopped counter starts ticking again.
    static void AddTime(const std::string& key, float time);
    static void Start(const std::string& key);
    static void Pause(const std::string& key);
    // Hears every tick of the counter while the Connection lives and `owner` is alive (also a
    // counter that ran out drops it); an empty Connection when there is no such counter.
    template <class C, class F>
    [[nodiscard]] static Connection AddTickListener(const std::string& key, C* owner, F&& listener) {
        TimeCounter* c = Find(key);
        return c ? c->AddIntervalListener(owner, std::forward<F>(listener)) : Connection();
    }
    // Stops the counter and deletes the key.
    static void Remove(const std::string& key);
    static bool Contain(const std::string& key);
    static bool HasTimer(const std::string& key) { return Contain(key); }
    static float getRemainTime(const std::string& key);
    static TimeCounter* getTimeCounter(const std::string& key);
    // Stops and deletes every counter (a new run in the same process, tests).
    static void RemoveAll();

    // "07" for 7, "10" for 10.
    static std::string MakeTwoDigit(int32_t n);
    // Appends hh:mm:ss (hours without upper limit) and gives the builder back.
    static std::string& parseHourMinSec(int32_t sec, std::string& builder);
    // Up to 86400 s as parseHourMinSec; above, "{days}D" then hh:mm:ss of the rest.
    static std::string& parseDayHourMinSec(int32_t sec, std::string& builder);

private:
    static std::map<std::string, std::shared_ptr<TimeCounter>>& _mTimers();
    // The counter of `key` for the length of one call (nothing it calls removes keys).
    static TimeCounter* Find(const std::string& key);
};

}  // namespace VexaFramework
