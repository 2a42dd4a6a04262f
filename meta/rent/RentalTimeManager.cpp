/*
 * Counts down to the rent end time taken from the player record. AddRentalFeeTime loads that time
 * and StartTimer runs TickTime at once and then every second, until a tick finds the time used up
 * and NotifyTimeOver stops the ticker. Each tick measures against the clock again, so late ticks
 * add no drift.
 */
#include "meta/rent/RentalTimeManager.h"

#include <chrono>

#include "data/DataManager.h"
#include "engine/core/World.h"
#include "engine/reactive/Observable.h"
#include "framework/util/StringUtil.h"

RentalTimeManager* RentalTimeManager::Instance() {
    return engine::World::Current().FindObjectOfType<RentalTimeManager>();
}

void RentalTimeManager::OnDestroy() {
    _timerDisposable.Dispose();
}

void RentalTimeManager::Init() {
    AddRentalFeeTime();
}

void RentalTimeManager::AddRentalFeeTime() {
    _rentalTime = DataManager::UserInfo().RentIncomeEndTime(clock());
    StartTimer();
}

void RentalTimeManager::StartTimer() {
    _timerDisposable.Dispose();
    // The first tick runs before the ticker exists, so listeners get a value without a second's
    // wait and an end time already past starts no ticker.
    TickTime();
    if (_isTimeOver)
        return;
    _timerDisposable =
        engine::Observable::Interval(1.0f, engine::TimeSource::Real).Subscribe([this](int64_t) {
            TickTime();
        });
    _timerDisposable.AddTo(this);
}

void RentalTimeManager::TickTime() {
    const VexaFramework::TimeSpan remaining = _rentalTime - clock();
    const std::string text = YorlUtil::StringUtil::To_DayTimeString(remaining);
    // The cast drops fractions: 900 ms left counts as 0 and ends the countdown, while 1500 ms
    // counts as 1 and goes on.
    if (std::chrono::duration_cast<std::chrono::seconds>(remaining).count() <= 0) {
        // Set before NotifyTimeOver, so listeners of CoinTimeSecondComplete already find
        // canGetRentFee true.
        canGetRentFee.SetValue(true);
        NotifyTimeOver();
        return;
    }
    if (canGetRentFee.Value())
        canGetRentFee.SetValue(false);
    _isTimeOver = false;
    CoinTimeSecondData.Emit(text);
}

void RentalTimeManager::NotifyTimeOver() {
    _isTimeOver = true;
    _timerDisposable.Dispose();
    CoinTimeSecondComplete.Emit();
}
