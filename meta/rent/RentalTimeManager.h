#pragma once
// The rent countdown of the lobby. The server says how long it still runs
// (`rent_income_remain_time`); the player record turns that into an end time the moment the
// value arrives (the login, the rent-collect reply), so every lobby entry counts down to the same
// moment instead of starting over. Once a second it publishes CoinTimeSecondData; at the end it
// sets canGetRentFee, publishes CoinTimeSecondComplete and stops until AddRentalFeeTime.
//
//   auto* rent = lobbyObject.AddComponent<RentalTimeManager>();   // Instance() from now on
//   rent->Init();                                                 // on each lobby entry
//   rent->canGetRentFee.AsObservable().Subscribe([](bool due) { ... }).AddTo(button);
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Disposable.h"
#include "engine/reactive/ReactiveProperty.h"
#include "framework/events/Signal.h"
#include "framework/util/DateTime.h"

class RentalTimeManager : public engine::Component {
public:
    // The manager of the loaded lobby, or null.
    static RentalTimeManager* Instance();

    engine::ReactiveProperty<bool> canGetRentFee{false};
    // The remaining time once a second while it counts ("hh:mm:ss", or "{days}D hh:mm:ss" beyond
    // a day), and its end.
    VexaFramework::Signal<const std::string&> CoinTimeSecondData{this, "CoinTimeSecondData"};
    VexaFramework::Signal<> CoinTimeSecondComplete{this, "CoinTimeSecondComplete"};
    // The device's clock (tests set a manual one).
    std::function<VexaFramework::DateTime()> clock = [] { return VexaFramework::UtcNow(); };

    void OnDestroy() override;

    // The lobby's entry: counts down to the player record's rent end time.
    void Init();
    // After a collection (the reply set the new end time) and on entry: takes the end time of the
    // player record and starts the ticker.
    void AddRentalFeeTime();
    void StartTimer();
    bool IsTimeOver() const { return _isTimeOver; }
    VexaFramework::DateTime RentalTime() const { return _rentalTime; }
    // One tick (the ticker's body; tests drive it directly too).
    void TickTime();

private:
    void NotifyTimeOver();

    VexaFramework::DateTime _rentalTime{};
    engine::Disposable _timerDisposable;
    bool _isTimeOver = false;
};
