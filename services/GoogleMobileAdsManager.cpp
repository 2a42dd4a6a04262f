/*
 * Routes ad requests from the game to one owned mediation, which is built over one owned ad
 * provider. InitAD creates the mediation, taking the provider that SetAdProvider stored or making
 * the default one on first use. The request methods and ShowInterstitial answer their handler on
 * the spot while there is no mediation, so a caller can be called back before its own call
 * returns.
 */
#include "services/GoogleMobileAdsManager.h"

#include "framework/services/Settings.h"
#include "framework/services/SharedLog.h"
#include "platform/ScriptedAdProvider.h"
#include "services/AppLovinMaxMediation.h"

namespace {

// An absent and an empty setting are treated alike: the name is logged and an empty string
// returned, so InitAD still goes on to build the mediation.
std::string Setting(const char* name) {
    std::optional<std::string> value = VexaFramework::Settings::GetText(name);
    if (!value || value->empty()) {
        VexaFramework::SharedLog::Error(std::string("ad setting missing: ") + name);
        return {};
    }
    return *value;
}

}  // namespace

// The mediation was given a reference to the provider, so it has to be destroyed first.
GoogleMobileAdsManager::~GoogleMobileAdsManager() {
    targetMediation.reset();
    provider_.reset();
}

// The provider held before is destroyed here. Call this ahead of InitAD, which passes a reference
// to the current provider into the mediation.
void GoogleMobileAdsManager::SetAdProvider(std::unique_ptr<platform::AdProvider> provider) {
    provider_ = std::move(provider);
}

platform::AdProvider& GoogleMobileAdsManager::adProvider() {
    if (!provider_)
        provider_ = std::make_unique<platform::ScriptedAdProvider>();
    return *provider_;
}

void GoogleMobileAdsManager::InitAD(MEDIATION_TYPE mediationType) {
    if (mediationType == MEDIATION_TYPE::APPLOVIN_MAX) {
        // A mediation being replaced answers its waiting callers first: only that exact vendor
        // mediation keeps callers waiting.
        if (auto* held = dynamic_cast<Ads::AppLovinMaxMediation*>(targetMediation.get()))
            held->AnswerPending();
        // The new mediation is fully constructed before the assignment destroys the old one, so
        // for a moment both exist over the same provider.
        targetMediation = std::make_unique<Ads::AppLovinMaxMediation>(
            this, adProvider(), Setting(SdkKeySetting), Setting(InterstitialUnitSetting),
            Setting(RewardedUnitSetting));
    }
    // Also reached for the other types: a mediation already held is initialised again, and with
    // none held nothing happens.
    if (targetMediation)
        targetMediation->InitAD();
}

bool GoogleMobileAdsManager::IsReadyRewardAD(Ads::AdEventHandler onAdLoadedCallback) {
    return targetMediation && targetMediation->IsReadyRewardAD(std::move(onAdLoadedCallback));
}

void GoogleMobileAdsManager::RewardADRequest(Enum_AD_Type adType, std::function<void(bool)> resutlCallback) {
    if (!targetMediation) {
        if (resutlCallback)
            resutlCallback(false);
        return;
    }
    targetMediation->RewardADRequest(adType, std::move(resutlCallback));
}

void GoogleMobileAdsManager::RewardADRequest(Enum_AD_Type adType, std::function<void(bool)> resutlCallback,
                                             std::function<void()> rvLoadedCallback) {
    if (!targetMediation) {
        if (resutlCallback)
            resutlCallback(false);
        return;
    }
    targetMediation->RewardADRequest(adType, std::move(resutlCallback), std::move(rvLoadedCallback));
}

void GoogleMobileAdsManager::ShowInterstitial(Ads::AdEventHandler onComplete) {
    if (!targetMediation) {
        // Completing at once lets a caller that waits for the end of the interstitial carry on.
        onComplete(nullptr, Ads::AdEventArgs{});
        return;
    }
    targetMediation->ShowInterstitial(std::move(onComplete));
}

void GoogleMobileAdsManager::RemoveRVOnLoadCallback(const Ads::AdEventHandler& onAdLoadedCallback) {
    if (targetMediation)
        targetMediation->RemoveRVOnLoadCallback(onAdLoadedCallback);
}
