#pragma once
// The one way to ads: a single-instance service kept across scenes that holds the mediation and
// forwards every call to it. Before InitAD there is no mediation: a rewarded request answers
// false, an interstitial completes with no sender, and no video is ever ready.
//
//   if (ads->IsReadyRewardAD({})) ads->RewardADRequest(Enum_AD_Type::x2_Coin, onResult);
//   else PopupRewardADWait::Open(Enum_AD_Type::x2_Coin, onResult);
//
// The ad network itself is a platform::AdProvider given by the start-up (SetAdProvider); with
// none given the facade makes a scripted one whose ads load at once and always pay out.
#include <functional>
#include <memory>

#include "framework/services/Singleton.h"
#include "platform/AdProvider.h"
#include "services/AbstractAdsMediation.h"

class GoogleMobileAdsManager : public Singleton<GoogleMobileAdsManager> {
public:
    ~GoogleMobileAdsManager() override;

    void SetAdProvider(std::unique_ptr<platform::AdProvider> provider);
    platform::AdProvider& adProvider();

    // APPLOVIN_MAX makes the mediation over the ad provider, with the SDK key and the two ad
    // unit ids of the settings ("ads.maxSdkKey", "ads.interstitialAdUnitId",
    // "ads.rewardedAdUnitId"); any other type keeps the mediation held. Then initialises it.
    void InitAD(MEDIATION_TYPE mediationType);
    bool IsReadyRewardAD(Ads::AdEventHandler onAdLoadedCallback);
    void RewardADRequest(Enum_AD_Type adType, std::function<void(bool)> resutlCallback);
    void RewardADRequest(Enum_AD_Type adType, std::function<void(bool)> resutlCallback,
                         std::function<void()> rvLoadedCallback);
    void ShowInterstitial(Ads::AdEventHandler onComplete);
    void RemoveRVOnLoadCallback(const Ads::AdEventHandler& onAdLoadedCallback);

    Ads::AbstractAdsMediation* mediation() const { return targetMediation.get(); }

    static constexpr const char* SdkKeySetting = "ads.maxSdkKey";
    static constexpr const char* InterstitialUnitSetting = "ads.interstitialAdUnitId";
    static constexpr const char* RewardedUnitSetting = "ads.rewardedAdUnitId";

private:
    // The provider goes after the mediation that listens to it.
    std::unique_ptr<platform::AdProvider> provider_;
    std::unique_ptr<Ads::AbstractAdsMediation> targetMediation;
};
