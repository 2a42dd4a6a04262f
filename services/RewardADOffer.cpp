/*
 * Picks one of three routes for a rewarded-video offer (refusal, direct request or wait popup) and
 * gives the caller's handler to that route alone, so two routes cannot both answer it.
 */
#include "services/RewardADOffer.h"

#include "framework/popups/PopUpHelper.h"
#include "framework/util/GlobalFunctions.h"
#include "services/AppEventManager.h"
#include "services/GoogleMobileAdsManager.h"
#include "services/PopupRewardADWait.h"

void RewardADOffer::Request(Enum_AD_Type adType, std::function<void(bool)> onResult,
                            bool showNetworkErrorWhenOffline) {
    if (VexaFramework::GlobalFunctions::IsOffline()) {
        if (showNetworkErrorWhenOffline)
            PopUpHelper::PopUpNetworkError();
        if (onResult)
            onResult(false);
        return;
    }
    GoogleMobileAdsManager* ads = GoogleMobileAdsManager::Instance();
    // The empty handler makes this a plain question about readiness; the wait popup registers its
    // own load handler.
    if (ads && ads->IsReadyRewardAD({})) {
        ads->RewardADRequest(adType, std::move(onResult));
        return;
    }
    AppEventManager::AppEvent_REWARD_AD_LOAD_FAILED(adType);
    PopupRewardADWait::Open(adType, std::move(onResult));
}
