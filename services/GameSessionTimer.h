#pragma once
// Paces interstitials by play time: counts the seconds in which the game is in the foreground
// and no ad is on screen, and once enough seconds have passed and enough decoration items have
// been placed since the last such interstitial, asks the ad facade for one. A single-instance
// service kept across scenes; the login step starts it (Init) and the ad mediation tells it when
// an ad starts and ends.
#include <cstdint>
#include <string>

#include "engine/reactive/ReactiveProperty.h"
#include "framework/services/Singleton.h"
#include "framework/services/TLog.h"

class GameSessionTimer : public Singleton<GameSessionTimer> {
public:
    // Starts the count when the server options switch interstitials on with a session time
    // above 0; otherwise nothing happens in this run.
    void Init();
    void OnShowAD();
    void OnCloseAD();
    int32_t GetTotalSecond() const { return _totalSecond; }
    void Log(const std::string& message) const;

    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

    bool _init = false;
    int32_t _totalSecond = 0;
    int32_t _interstitialSecond = 0;
    bool _isPause = false;
    engine::ReactiveProperty<bool> _ShowADObserver{false};
    engine::ReactiveProperty<bool> _hasFocusObserver{true};

private:
    void StartTimer();
    void Tick();
    void CheckCanShowInterstitial();
    void UpdatePause();

    VexaFramework::TLog log_{"GameSessionTimer"};
};
