/*
 * Binds the life rules to one kept record and mirrors its times in two counters that screens can
 * read cheaply. A change to the times reaches the counters only through onUpdateLifeInfo, which a
 * catch-up triggers by the record's notice; between catch-ups Tick just counts down. Methods that
 * change lives build a short-lived LifeRecord through Record(), and they check lifeData first
 * because Record() throws without it.
 */
#include "economy/LifeSystem.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "data/DataManager.h"
#include "data/defines/DefineValues.h"
#include "engine/reactive/Observable.h"

void LifeSystem::Init(LifeInfo& lifeDataParam) {
    lifeData = &lifeDataParam;
    lifeData->onUpdateLifeCount = [this] { onUpdateLifeInfo(); };
    onUpdateLifeInfo();
    // A repeated Init only swaps the record. A second subscription would take two seconds off the
    // counters every second.
    if (_ticking)
        return;
    _ticking = true;
    // The first step catches up; every later one counts down and catches up when a counter
    // reaches 0.
    UpdateLifeInfo();
    Tick();
    engine::Observable::Interval(1.0f, engine::TimeSource::Real)
        .Subscribe([this](int64_t) { Tick(); })
        .AddTo(this);
}

void LifeSystem::InstallDataHooks(DataManager& data) {
    // The rules run on the record passed in, not on lifeData, so this hook works before Init too.
    data.SetLifeInfoUpdater([this](LifeInfo& info) { LifeRecord(info, _lock, clock).UpdateLifeInfo(); });
    data.SetUnlimitedLifeFromServer([this](LifeInfo& info, int32_t seconds) {
        LifeRecord(info, _lock, clock).UpdateUnlimitedLifeFromServer(seconds);
    });
}

LifeRecord LifeSystem::Record() {
    if (!lifeData)
        throw std::logic_error("LifeSystem: Init has not run");
    return LifeRecord(*lifeData, _lock, clock);
}

void LifeSystem::onUpdateLifeInfo() {
    if (!lifeData)
        return;
    LifeRecord record = Record();
    lifeRefillTimeRemain = record.GetSecondsSInceLastSaved();
    unlimitedLifeTimeLeft = record.GetUnlimitedTimeLeft();
}

void LifeSystem::Tick() {
    if (!lifeData)
        return;
    // Only an exact 0 starts a catch-up. Its notice rewrites both counters, so the decrements
    // below start from fresh values; a counter already below 0, as after unlimited life has ended,
    // does not trigger it again.
    if (unlimitedLifeTimeLeft == 0)
        UpdateLifeInfo();
    if (lifeRefillTimeRemain == 0)
        UpdateLifeInfo();
    --unlimitedLifeTimeLeft;
    --lifeRefillTimeRemain;
}

int32_t LifeSystem::UnlimitedLifeTimeLeft() const {
    return static_cast<int32_t>(std::clamp<int64_t>(
        unlimitedLifeTimeLeft, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool LifeSystem::IsAbleToStartGame() const {
    return unlimitedLifeTimeLeft > 0 || CurrentLifeCount() > 0;
}

bool LifeSystem::UseLife() {
    if (!lifeData)
        return false;
    const bool used = Record().UseLife();
    // Runs on refused and unlimited-life calls too, so the count passed may be unchanged.
    if (onLifeUsed)
        onLifeUsed(lifeData->life_count);
    return used;
}

bool LifeSystem::AddLife(int32_t nCount) {
    if (!lifeData || lifeData->life_count >= DefineValues::MAX_LIFE())
        return false;
    Record().AddLife(nCount);
    return true;
}

void LifeSystem::AddUnlimitedLife(int32_t nSeconds) {
    if (!lifeData)
        return;
    // The result is ignored on purpose: full lives return false here, yet the unlimited time must
    // still be added.
    AddLife(DefineValues::MAX_LIFE());
    Record().AddUnlimitedLife(nSeconds);
    // The notice from this catch-up is what brings the new end into unlimitedLifeTimeLeft.
    UpdateLifeInfo();
}

void LifeSystem::UpdateMaxLife() {
    if (lifeData)
        Record().AddLife(DefineValues::MAX_LIFE());
}

void LifeSystem::RaiseMaxLife(int32_t cap, int32_t seconds) {
    if (!lifeData) {
        DefineValues::MAX_LIFE() = cap;
        return;
    }
    const int64_t now = clock ? clock() : LifeRecord::UnixNow();
    Record().SetRaisedCap(cap, now + seconds);
    onUpdateLifeInfo();
}

void LifeSystem::ResetMaxLife() {
    if (!lifeData) {
        DefineValues::MAX_LIFE() = DefineValues::BASE_MAX_LIFE;
        return;
    }
    Record().ClearRaisedCap();
    onUpdateLifeInfo();
}

void LifeSystem::UpdateLifeInfo() {
    if (lifeData)
        Record().UpdateLifeInfo();
}
