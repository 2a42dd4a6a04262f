#pragma once
// The base of the ad mediations: every operation of the ad facade forwards to one of these.
// The base answers a ready video and does nothing else.
#include <functional>

#include "framework/events/Delegate.h"
#include "services/AdEnums.h"

namespace Ads {

class AbstractAdsMediation;

// The argument object of an ad event; it carries nothing.
struct AdEventArgs {};

// A load or completion handler: the mediation as sender, or nullptr when no ad was shown.
using AdEventHandler = VexaFramework::Delegate<void(AbstractAdsMediation* sender, const AdEventArgs& args)>;

class AbstractAdsMediation {
public:
    virtual ~AbstractAdsMediation() = default;

    virtual void InitAD() {}
    virtual void RemoveRVOnLoadCallback(const AdEventHandler& onAdLoadedCallback) {}
    virtual bool IsReadyRewardAD(AdEventHandler onAdLoadedCallback) { return true; }
    virtual void RewardADRequest(Enum_AD_Type adType, std::function<void(bool)> resutlCallback) {}
    virtual void RewardADRequest(Enum_AD_Type adType, std::function<void(bool)> resutlCallback,
                                 std::function<void()> rvLoadedCallback) {}
    virtual void ShowInterstitial(AdEventHandler onComplete) {}
};

}  // namespace Ads
