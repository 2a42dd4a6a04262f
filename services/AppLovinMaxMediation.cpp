/*
 * Runs interstitial and rewarded ads through repeated load, show and close cycles on one ad
 * provider. InitAD starts the provider, first polling for a connection when offline;
 * OnSdkInitialized then installs the full listener and requests the first load of both kinds. From
 * there the provider's callbacks carry control: a load resets its retry counter, a failure
 * schedules another try, and a display, reward or close updates music, timer and analytics before
 * the waiting caller is answered. The two kinds share the listener, the mute state and the timer,
 * but keep separate callbacks and retry counters.
 */
#include "services/AppLovinMaxMediation.h"

#include <algorithm>
#include <cmath>

#include "data/DataManager.h"
#include "engine/io/Audio.h"
#include "engine/reactive/Observable.h"
#include "framework/util/GlobalFunctions.h"
#include "services/AppEventForAppsFlyer.h"
#include "services/AppEventForSingularEvent.h"
#include "services/AppEventManager.h"
#include "services/GameSessionTimer.h"
#include "services/SignedAdViews.h"

namespace Ads {

using platform::AdKind;

namespace {

constexpr const char* MusicCategory = "BGM";

// The session timer may not exist, in which case showing or closing an ad leaves play time alone.
void TimerShown() {
    if (GameSessionTimer* timer = GameSessionTimer::Instance())
        timer->OnShowAD();
}

void TimerClosed() {
    if (GameSessionTimer* timer = GameSessionTimer::Instance())
        timer->OnCloseAD();
}

}  // namespace

// Only stores its arguments; the provider is not contacted until InitAD.
AppLovinMaxMediation::AppLovinMaxMediation(engine::Component* owner, platform::AdProvider& provider,
                                           std::string sdkKey, std::string interstitialAdUnitId,
                                           std::string rewardedAdUnitId)
    : MaxSdkKey(std::move(sdkKey)),
      InterstitialAdUnitId(std::move(interstitialAdUnitId)),
      RewardedAdUnitId(std::move(rewardedAdUnitId)),
      owner_(owner),
      provider_(provider) {}

// The timer lambdas capture this, so they must be cancelled before the object goes away.
AppLovinMaxMediation::~AppLovinMaxMediation() {
    timers_.Dispose();
}

// The load handlers are dropped without being called, and before the two answers go out, so they
// hear nothing of a later load.
void AppLovinMaxMediation::AnswerPending() {
    rvLoadedCallbacks_.clear();
    AnswerReward(false);
    CompleteInterstitial(false);
}

// Doubles the wait per failure and clamps the exponent to 0..6: 1 attempt gives 2 s, 3 give 8 s,
// and 6 or more give 64 s. A count of 0 or less gives 1 s.
float AppLovinMaxMediation::RetryDelaySeconds(int attempts) {
    return std::pow(2.f, static_cast<float>(std::min(6, std::max(attempts, 0))));
}

void AppLovinMaxMediation::InitAD() {
    if (VexaFramework::GlobalFunctions::IsOffline()) {
        AddOnlineStateChecker();
        return;
    }
    // This first listener handles only initialisation; InitializeInterstitialAds replaces it
    // before any ad is loaded.
    platform::AdProviderListener listener;
    listener.onInitialized = [this] { OnSdkInitialized(); };
    provider_.SetListener(std::move(listener));
    provider_.Initialize(MaxSdkKey);
}

// Once a second while not initialised; the first tick with reachability starts InitAD again.
// (Offline was just seen, so the check that "fires at once" has nothing to find before then.)
void AppLovinMaxMediation::AddOnlineStateChecker() {
    // Repeated InitAD calls while offline share the one running interval instead of stacking up
    // several.
    if (onlineCheckerRunning_)
        return;
    onlineCheckerRunning_ = true;
    onlineChecker_ = engine::Observable::Interval(1.f, engine::TimeSource::Real).Subscribe([this](int64_t) {
        if (IsInit || VexaFramework::GlobalFunctions::IsOffline())
            return;
        // The checker is stopped and its flag cleared before InitAD runs, because InitAD may find
        // the device offline again and must then be able to start a new checker.
        onlineChecker_.Dispose();
        onlineCheckerRunning_ = false;
        log_.Log("once network is changed to online");
        InitAD();
    });
    onlineChecker_.AddTo(owner_).AddTo(timers_);
}

void AppLovinMaxMediation::OnSdkInitialized() {
    log_.Log("MAX SDK Initialized");
    // Interstitials go first because their set-up installs the listener that rewarded loads also
    // report to.
    InitializeInterstitialAds();
    InitializeRewardedAds();
    IsInit = true;
}

void AppLovinMaxMediation::InitializeInterstitialAds() {
    platform::AdProviderListener listener;
    // SetListener is given a whole new listener, so the initialisation handler is repeated here
    // alongside the ad handlers.
    listener.onInitialized = [this] { OnSdkInitialized(); };
    listener.onLoaded = [this](AdKind k) { OnLoaded(k); };
    listener.onLoadFailed = [this](AdKind k, int code) { OnLoadFailed(k, code); };
    listener.onDisplayed = [this](AdKind k) { OnDisplayed(k); };
    listener.onFailedToDisplay = [this](AdKind k, int code) { OnFailedToDisplay(k, code); };
    listener.onHidden = [this](AdKind k) { OnHidden(k); };
    listener.onClicked = [this](AdKind k) {
        if (k == AdKind::Rewarded)
            log_.Log("Rewarded ad clicked");
    };
    listener.onRewardReceived = [this](const std::string&, int) { OnRewardReceived(); };
    listener.onViewSigned = [this](const platform::SignedAdView& view) {
        // The signed view is filed under the placement of the latest rewarded request, as set by
        // ShowRewardedAd.
        if (SignedAdViews* views = SignedAdViews::Instance())
            views->Keep(EnumName(currentADType), view);
    };
    provider_.SetListener(std::move(listener));
    LoadInterstitial();
}

void AppLovinMaxMediation::InitializeRewardedAds() {
    log_.Log("Init Reward AD");
    LoadRewardedAd();
}

// Asks for nothing when an ad is already ready, so both OnDisplayed and OnHidden can call it for
// the same ad.
void AppLovinMaxMediation::LoadInterstitial() {
    if (provider_.IsReady(AdKind::Interstitial, InterstitialAdUnitId))
        return;
    log_.Log("AppLovin Max Interstitial Loading...");
    provider_.Load(AdKind::Interstitial, InterstitialAdUnitId);
}

void AppLovinMaxMediation::LoadRewardedAd() {
    log_.Log("Reward Loading...");
    provider_.Load(AdKind::Rewarded, RewardedAdUnitId);
}

void AppLovinMaxMediation::OnLoaded(AdKind kind) {
    if (kind == AdKind::Interstitial) {
        log_.Log("AppLovin Max Interstitial Loaded");
        interstitialRetryAttempt = 0;
        return;
    }
    log_.Log("Rewarded ad loaded");
    rewardedRetryAttempt = 0;
    // Each kept handler hears of this load once; one that comes back for the next load asks again.
    std::vector<AdEventHandler> waiting;
    // The list is emptied before the handlers run. A handler that calls IsReadyRewardAD again is
    // added to the new list, not to the one being walked, and waits for the next load.
    waiting.swap(rvLoadedCallbacks_);
    for (const AdEventHandler& handler : waiting) handler(this, AdEventArgs{});
}

void AppLovinMaxMediation::OnLoadFailed(AdKind kind, int errorCode) {
    // Each kind counts its own failures. The count rises before the delay is worked out, so the
    // first failure after a successful load waits 2 s, the second 4 s.
    int& attempts = kind == AdKind::Interstitial ? interstitialRetryAttempt : rewardedRetryAttempt;
    ++attempts;
    if (kind == AdKind::Rewarded)
        log_.Log("Rewarded ad failed to load with error code: " + std::to_string(errorCode));
    engine::Observable::Timer(RetryDelaySeconds(attempts), engine::TimeSource::Real)
        .Subscribe([this, kind](int64_t) {
            if (kind == AdKind::Interstitial)
                LoadInterstitial();
            else
                LoadRewardedAd();
        })
        .AddTo(owner_)
        .AddTo(timers_);
}

void AppLovinMaxMediation::RemoveRVOnLoadCallback(const AdEventHandler& onAdLoadedCallback) {
    std::erase(rvLoadedCallbacks_, onAdLoadedCallback);
}

// When a video is ready the handler is not kept, since the caller can go ahead at once. Otherwise
// it is kept unless an equal one is already waiting, and a load is requested.
bool AppLovinMaxMediation::IsReadyRewardAD(AdEventHandler onAdLoadedCallback) {
    if (provider_.IsReady(AdKind::Rewarded, RewardedAdUnitId))
        return true;
    if (onAdLoadedCallback && std::find(rvLoadedCallbacks_.begin(), rvLoadedCallbacks_.end(),
                                        onAdLoadedCallback) == rvLoadedCallbacks_.end())
        rvLoadedCallbacks_.push_back(std::move(onAdLoadedCallback));
    LoadRewardedAd();
    return false;
}

void AppLovinMaxMediation::RewardADRequest(Enum_AD_Type adType, std::function<void(bool)> resutlCallback) {
    ShowRewardedAd(adType, std::move(resutlCallback));
}

void AppLovinMaxMediation::RewardADRequest(Enum_AD_Type adType, std::function<void(bool)> resutlCallback,
                                           std::function<void()>) {
    ShowRewardedAd(adType, std::move(resutlCallback));
}

// The callback is moved out and the member set to null before the call, so the callback can make a
// new rewarded request without having it wiped afterwards. A second answer for the same request
// finds nothing to call.
void AppLovinMaxMediation::AnswerReward(bool result) {
    std::function<void(bool)> callback = std::move(UserRewardResultCallBack);
    UserRewardResultCallBack = nullptr;
    if (callback)
        callback(result);
}

void AppLovinMaxMediation::ShowRewardedAd(Enum_AD_Type adType, std::function<void(bool)> resultCallBack) {
    // The caller still waiting for an earlier request hears "no reward" rather than nothing.
    AnswerReward(false);
    UserRewardResultCallBack = std::move(resultCallBack);
    // Set before showing, because the reward, close and signed-view handlers all read the
    // placement from here.
    currentADType = adType;
    if (provider_.IsReady(AdKind::Rewarded, RewardedAdUnitId)) {
        log_.Log("Showing");
        // The network's signed record of the view names the placement and the player.
        provider_.SetShowContext(EnumName(adType), DataManager::GetTVUID());
        provider_.Show(AdKind::Rewarded, RewardedAdUnitId);
        MuteMusic();
        AppEventManager::AppEvent_REWARD_AD_WATCHING_STARTED(Enum_AD_Step::AD_Start, adType);
        AppEventForAppsFlyer::SendADEvent("tv_ad_rv_requested");
        AppEventForAppsFlyer::SendADEventImpression("af_ad_impression", EnumName(AD_TYPE::Rewarded));
        return;
    }
    log_.Log("Ad not ready");
    LoadRewardedAd();
    AppEventManager::AppEvent_REWARD_AD_WATCHING_STARTED(Enum_AD_Step::AD_Not_Ready, adType);
    // With no video ready the caller gets false before this method returns; the load just
    // requested serves a later request.
    AnswerReward(false);
}

void AppLovinMaxMediation::CompleteInterstitial(bool shown) {
    // The on-screen flag and the stored handler are both cleared before the call, so the handler
    // may ask for another interstitial straight away.
    interstitialOnScreen_ = false;
    AdEventHandler callback = std::move(interstitialCompleteCallBack);
    interstitialCompleteCallBack = AdEventHandler();
    callback(shown ? this : nullptr, AdEventArgs{});
}

void AppLovinMaxMediation::ShowInterstitial(AdEventHandler onComplete) {
    // One interstitial at a time: a request made while one is on screen shows nothing and
    // completes at once, and the one on screen keeps its own completion.
    if (interstitialOnScreen_) {
        onComplete(nullptr, AdEventArgs{});
        return;
    }
    interstitialCompleteCallBack = std::move(onComplete);
    ShowInterstitialNow();
}

void AppLovinMaxMediation::ShowInterstitialNow() {
    if (provider_.IsReady(AdKind::Interstitial, InterstitialAdUnitId)) {
        log_.Log("AppLovin Max Interstitial Showing...");
        provider_.Show(AdKind::Interstitial, InterstitialAdUnitId);
        interstitialOnScreen_ = true;
        MuteMusic();
        TimerShown();
        AppEventForAppsFlyer::SendADEvent("tv_ad_interstitial_requested");
        AppEventForAppsFlyer::SendADEventImpression("af_ad_impression", EnumName(AD_TYPE::Interstitial));
        return;
    }
    log_.Log("AppLovin Max Interstitial not ready...");
    CompleteInterstitial(false);
}

void AppLovinMaxMediation::OnDisplayed(AdKind kind) {
    if (kind == AdKind::Interstitial) {
        // The next interstitial is requested while this one is still on screen, to be ready
        // sooner.
        LoadInterstitial();
        TimerShown();
        return;
    }
    log_.Log("Rewarded ad displayed");
    // Clears the result of an earlier view, so closing this video early cannot count as a reward.
    resultOfRV = false;
    TimerShown();
    AppEventForAppsFlyer::SendAppEvent(AppEventForSingularEvent::Singular_Plumvane_RewardAD_Start);
}

void AppLovinMaxMediation::OnRewardReceived() {
    log_.Log("Rewarded ad received reward");
    TimerClosed();
    // Kept until OnHidden, which uses it to decide whether to send the completed event. The caller
    // is answered here, without waiting for the video to close.
    resultOfRV = true;
    AppEventManager::AppEvent_REWARD_AD_WATCHING_COMPLETED(currentADType);
    RestoreMusic();
    AnswerReward(true);
}

void AppLovinMaxMediation::OnHidden(AdKind kind) {
    if (kind == AdKind::Interstitial) {
        log_.Log("Interstitial dismissed");
        // Music and timer are back to normal before the completion handler runs, so whatever it
        // starts does not inherit the muted state.
        RestoreMusic();
        TimerClosed();
        CompleteInterstitial(true);
        LoadInterstitial();
        return;
    }
    log_.Log("Rewarded ad dismissed");
    LoadRewardedAd();
    RestoreMusic();
    TimerClosed();
    AppEventManager::AppEvent_REWARD_AD_WATCHING_STARTED(Enum_AD_Step::AD_to_game, currentADType);
    // Copied before the callback runs, so the completed event still describes this view if the
    // callback changes the flag. After a reward the caller has already heard true and AnswerReward
    // finds nothing; a video closed without one answers false here.
    bool earned = resultOfRV;
    AnswerReward(earned);
    if (earned)
        AppEventForAppsFlyer::SendADEvent("tv_ad_rv_completed");
    resultOfRV = false;
}

// Undoes the mute and the timer pause made for the ad, answers the caller as not shown or not
// rewarded, and requests a replacement. The retry counters are untouched, as they count only
// failed loads.
void AppLovinMaxMediation::OnFailedToDisplay(AdKind kind, int errorCode) {
    if (kind == AdKind::Interstitial) {
        TimerClosed();
        RestoreMusic();
        log_.Log("Interstitial failed to display with error code: " + std::to_string(errorCode));
        CompleteInterstitial(false);
        LoadInterstitial();
        return;
    }
    resultOfRV = false;
    log_.Log("Rewarded ad failed to display with error code: " + std::to_string(errorCode));
    LoadRewardedAd();
    TimerClosed();
    RestoreMusic();
    AnswerReward(false);
}

// The music goes back to the volume it had, not to full: a player who turned it down keeps that.
void AppLovinMaxMediation::MuteMusic() {
    // A second mute would save the volume 0 and lose the real one. With the music at 60, the first
    // call saves 60 and sets 0, and RestoreMusic brings back 60.
    if (musicMuted_)
        return;
    savedMusicVolume_ = engine::Audio::GetCategoryVolume(MusicCategory);
    engine::Audio::SetCategoryVolume(MusicCategory, 0);
    musicMuted_ = true;
}

void AppLovinMaxMediation::RestoreMusic() {
    // A rewarded view restores twice, on reward and on close. The second call does nothing, so a
    // volume changed in between is not overwritten by the saved one.
    if (!musicMuted_)
        return;
    engine::Audio::SetCategoryVolume(MusicCategory, savedMusicVolume_);
    musicMuted_ = false;
}

}  // namespace Ads
