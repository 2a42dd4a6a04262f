/*
 * Counts real seconds while the game is unpaused and asks the ad facade for an interstitial once
 * both the time and the placed-item thresholds are met. Two observable flags, ad on screen and app
 * in focus, feed UpdatePause, which folds them into the one pause flag that Tick reads. The ad and
 * focus handlers do nothing until Init has taken effect.
 */
#include "services/GameSessionTimer.h"

#include "engine/reactive/Observable.h"
#include "services/GoogleMobileAdsManager.h"
#include "services/PlayerValues.h"

void GameSessionTimer::Init() {
    if (_init || !PlayerValues::AdInterstitialOn() || PlayerValues::AdInterCondSessionTime() <= 0)
        return;
    _init = true;
    _ShowADObserver.SetValue(false);
    _hasFocusObserver.SetValue(true);
    StartTimer();
    // Both deliver their current value at once, so the count starts unpaused.
    _ShowADObserver.AsObservable().Subscribe([this](bool) { UpdatePause(); }).AddTo(this);
    _hasFocusObserver.AsObservable().Subscribe([this](bool) { UpdatePause(); }).AddTo(this);
}

void GameSessionTimer::StartTimer() {
    engine::Observable::Interval(1.f, engine::TimeSource::Real)
        .Subscribe([this](int64_t) { Tick(); })
        .AddTo(this);
}

// Both conditions must hold to run: if focus returns while an ad is still up, the count stays
// paused until OnCloseAD.
void GameSessionTimer::UpdatePause() {
    bool running = !_ShowADObserver.Value() && _hasFocusObserver.Value();
    _isPause = !running;
    Log(running ? "SessionTimer FocusIn" : "SessionTimer FocusOut");
}

void GameSessionTimer::Tick() {
    if (_isPause)
        return;
    ++_totalSecond;
    ++_interstitialSecond;
    CheckCanShowInterstitial();
}

// Seconds keep adding up while placements are short. With a session time of 180 and a slot count
// of 3, a third item placed at second 250 brings the ad at the next tick.
void GameSessionTimer::CheckCanShowInterstitial() {
    if (PlayerValues::PropInstallCountForInterstitial() < PlayerValues::AdInterCondSetSlot() ||
        _interstitialSecond < PlayerValues::AdInterCondSessionTime() || _isPause)
        return;
    Log("인터스티셜 광고를 보여줍니다. ");
    // Both counters restart before the ad is asked for, so a request that shows nothing also
    // begins a new wait.
    _interstitialSecond = 0;
    PlayerValues::ResetPropInstallCountForInterstitial();
    if (GoogleMobileAdsManager* ads = GoogleMobileAdsManager::Instance())
        ads->ShowInterstitial({});
}

void GameSessionTimer::OnShowAD() {
    if (!_init)
        return;
    Log("광고시작");
    _ShowADObserver.SetValue(true);
}

void GameSessionTimer::OnCloseAD() {
    if (!_init)
        return;
    Log("광고종료");
    _ShowADObserver.SetValue(false);
}

// Only a gain of focus is used here; the flag is cleared by OnApplicationPause.
void GameSessionTimer::OnApplicationFocus(bool focused) {
    if (_init && focused)
        _hasFocusObserver.SetValue(true);
}

void GameSessionTimer::OnApplicationPause(bool paused) {
    if (_init)
        _hasFocusObserver.SetValue(!paused);
}

void GameSessionTimer::Log(const std::string& message) const {
    log_.Log(message);
}
