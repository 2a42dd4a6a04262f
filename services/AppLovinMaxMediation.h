#pragma once
// The mediation over the ad network (platform::AdProvider): keeps one interstitial and one
// rewarded video loaded, retries failed loads with a growing wait, mutes the music and pauses
// the play-time timer while an ad is on screen, and answers each request exactly once.
//
// Three answers differ from the ad network's own habits, on purpose:
// - A rewarded request made while another is still unanswered answers the earlier caller with
//   false before it takes its place, so no caller waits for ever.
// - Load handlers given to IsReadyRewardAD are kept (once each) and called when a rewarded
//   video has loaded, unless withdrawn with RemoveRVOnLoadCallback; the wait popup relies on it.
// - An interstitial request made while one is on screen completes at once with no sender.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Disposable.h"
#include "framework/services/TLog.h"
#include "platform/AdProvider.h"
#include "services/AbstractAdsMediation.h"

namespace Ads {

class AppLovinMaxMediation : public AbstractAdsMediation {
public:
    // `owner` bounds the mediation's timers (the facade); `provider` is the ad network.
    AppLovinMaxMediation(engine::Component* owner, platform::AdProvider& provider, std::string sdkKey,
                         std::string interstitialAdUnitId, std::string rewardedAdUnitId);

    ~AppLovinMaxMediation() override;

    void InitAD() override;
    void RemoveRVOnLoadCallback(const AdEventHandler& onAdLoadedCallback) override;
    bool IsReadyRewardAD(AdEventHandler onAdLoadedCallback) override;
    void RewardADRequest(Enum_AD_Type adType, std::function<void(bool)> resutlCallback) override;
    void RewardADRequest(Enum_AD_Type adType, std::function<void(bool)> resutlCallback,
                         std::function<void()> rvLoadedCallback) override;
    void ShowInterstitial(AdEventHandler onComplete) override;

    // The wait before the next load after `attempts` failures in a row: 2, 4, 8, ... 64 s.
    static float RetryDelaySeconds(int attempts);

    const std::string MaxSdkKey;
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    bool IsInit = false;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    AdEventHandler interstitialCompleteCallBack;
    std::function<void(bool)> UserRewardResultCallBack;
    Enum_AD_Type currentADType = Enum_AD_Type::etc;
    bool resultOfRV = false;

    // Answers whoever still waits (a rewarded request false, an interstitial with no sender) and
    // forgets the load handlers: the facade calls it before this mediation is replaced.
    void AnswerPending();

    size_t keptLoadCallbacks() const { return rvLoadedCallbacks_.size(); }

private:
    void AddOnlineStateChecker();
    void OnSdkInitialized();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void LoadInterstitial();
    void LoadRewardedAd();
    void ShowRewardedAd(Enum_AD_Type adType, std::function<void(bool)> resultCallBack);
    void ShowInterstitialNow();

    void OnLoaded(platform::AdKind kind);
    void OnLoadFailed(platform::AdKind kind, int errorCode);
    void OnDisplayed(platform::AdKind kind);
    void OnFailedToDisplay(platform::AdKind kind, int errorCode);
    void OnHidden(platform::AdKind kind);
    void OnRewardReceived();

    // Calls the stored rewarded callback once with `result`, clearing it first.
    void AnswerReward(bool result);
    // Calls the stored interstitial completion once, with this as sender when one was shown.
    void CompleteInterstitial(bool shown);
    void MuteMusic();
    void RestoreMusic();

    engine::Component* owner_;
    platform::AdProvider& provider_;
    std::vector<AdEventHandler> rvLoadedCallbacks_;
    bool onlineCheckerRunning_ = false;
    bool interstitialOnScreen_ = false;
    engine::Disposable onlineChecker_;
    // The retry and online timers end with this mediation as well as with its owner.
    engine::CompositeDisposable timers_;
    bool musicMuted_ = false;
    int savedMusicVolume_ = 100;
    VexaFramework::TLog log_{"AppLovinMaxMediation"};
};

}  // namespace Ads
