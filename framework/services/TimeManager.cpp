/*
 * Keeps the countdowns in one process-wide map from key to shared counter, and formats seconds as
 * text. Operations look the counter up by key and change its fields directly; those that set or
 * add time also restart a stopped counter. The raw pointers handed out are backed by the map's
 * ownership, so they must not be kept past a removal.
 */
#include "framework/services/TimeManager.h"

namespace VexaFramework {

std::map<std::string, std::shared_ptr<TimeCounter>>& TimeManager::_mTimers() {
    static std::map<std::string, std::shared_ptr<TimeCounter>> timers;
    return timers;
}

TimeCounter* TimeManager::Find(const std::string& key) {
    auto it = _mTimers().find(key);
    return it == _mTimers().end() ? nullptr : it->second.get();
}

void TimeManager::Add(const std::string& key, float time, float interval) {
    // A new key starts with a null pointer, which has to be filled before anything else reads that
    // key.
    auto [it, made] = _mTimers().try_emplace(key);
    if (!made) {
        it->second->_currentTime += time;
        it->second->StartTicking();
        return;
    }
    it->second = std::make_shared<TimeCounter>(time, interval);
    // Ticking can start only once a shared_ptr owns the counter, because StartTicking calls
    // weak_from_this.
    it->second->StartTicking();
}

void TimeManager::RefreshTime(const std::string& key, float time) {
    if (auto c = Find(key)) {
        c->_currentTime = time;
        c->StartTicking();
    }
}

void TimeManager::AddTime(const std::string& key, float time) {
    if (auto c = Find(key)) {
        c->_currentTime += time;
        c->StartTicking();
    }
}

void TimeManager::Start(const std::string& key) {
    if (auto c = Find(key))
        c->_isPause = false;
}

void TimeManager::Pause(const std::string& key) {
    if (auto c = Find(key))
        c->_isPause = true;
}

void TimeManager::Remove(const std::string& key) {
    auto it = _mTimers().find(key);
    if (it == _mTimers().end())
        return;
    // Taking ownership here keeps the counter alive past the erase, so Dispose still has an object
    // to work on.
    std::shared_ptr<TimeCounter> counter = std::move(it->second);
    _mTimers().erase(it);
    counter->Dispose();
}

bool TimeManager::Contain(const std::string& key) {
    return _mTimers().count(key) > 0;
}

float TimeManager::getRemainTime(const std::string& key) {
    auto c = Find(key);
    return c ? c->_currentTime : 0.f;
}

TimeCounter* TimeManager::getTimeCounter(const std::string& key) {
    auto it = _mTimers().find(key);
    return it == _mTimers().end() ? nullptr : it->second.get();
}

void TimeManager::RemoveAll() {
    auto timers = std::move(_mTimers());
    // A moved-from map has unspecified contents, so the clear is what guarantees an empty table
    // before the counters are disposed.
    _mTimers().clear();
    for (auto& [key, counter] : timers) counter->Dispose();
}

std::string TimeManager::MakeTwoDigit(int32_t n) {
    return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

std::string& TimeManager::parseHourMinSec(int32_t sec, std::string& builder) {
    int32_t hours = sec / 3600;
    // For 3725 s: 1 hour, 62 - 60 = 2 minutes and 5 seconds, giving "01:02:05".
    int32_t minutes = sec / 60 - hours * 60;
    int32_t seconds = sec % 60;
    builder += MakeTwoDigit(hours) + ":" + MakeTwoDigit(minutes) + ":" + MakeTwoDigit(seconds);
    return builder;
}

std::string& TimeManager::parseDayHourMinSec(int32_t sec, std::string& builder) {
    // Exactly one day still reads "24:00:00"; 90061 s leaves a rest of 3661 and reads
    // "1D01:01:01".
    if (sec <= 86400)
        return parseHourMinSec(sec, builder);
    int32_t days = sec / 86400;
    int32_t rest = sec % 86400;
    builder += std::to_string(days) + "D" + MakeTwoDigit(rest / 3600) + ":" + MakeTwoDigit((rest / 60) % 60) +
               ":" + MakeTwoDigit(rest % 60);
    return builder;
}

}  // namespace VexaFramework
