#pragma once
// The popup that waits for a rewarded video that is not loaded yet, then plays it, or lets the
// player give up. Its caller's result handler hears exactly what a direct request would have
// said, once, after the popup has closed: true only when the reward was earned; false after a
// cancel, a failed or unrewarded video, and when the device is offline (closing at once without
// an answer would leave the offer waiting for good).
//
//   AppEventManager::AppEvent_REWARD_AD_LOAD_FAILED(Enum_AD_Type::x2_Coin);
//   PopupRewardADWait::Open(Enum_AD_Type::x2_Coin, onResult);
#include <functional>

#include "framework/popups/SimplePopup.h"
#include "services/AbstractAdsMediation.h"
#include "services/AdEnums.h"

class PopupRewardADWait : public VexaFramework::Popup::SimplePopup {
public:
    static constexpr const char* TemplateName = "PopupRewardADWait";

    // Registers the popup's template under "PopupRewardADWait" unless the game has its own.
    static void RegisterTemplate();
    // Shows the popup from the library's slot and starts the wait; nullptr when there is no
    // popup library (the handler then hears false at once).
    static PopupRewardADWait* Open(Enum_AD_Type adType, std::function<void(bool)> resutlCallback);

    void SetPopupRewardADWait(Enum_AD_Type adType, std::function<void(bool)> resutlCallback);
    void OnAdLoadedCallback(Ads::AbstractAdsMediation* sender, const Ads::AdEventArgs& args);
    void ADResult(bool result);
    void OnCancelWait();
    void OnPopupClosed() override;

    Enum_AD_Type adType = Enum_AD_Type::etc;
    std::function<void(bool)> resutlCallback;
    bool adResult = false;

private:
    Ads::AdEventHandler LoadHandler() { return {this, &PopupRewardADWait::OnAdLoadedCallback}; }

    // Set once the video has been asked for: a second load notice plays nothing more.
    bool requested_ = false;
    bool closing_ = false;
};
