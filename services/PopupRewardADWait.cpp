/*
 * Builds the waiting popup and carries it from opening to one answer for its caller.
 * SetPopupRewardADWait asks whether a video is ready; ready now or loaded later, the path goes
 * through OnAdLoadedCallback to the ad request, whose answer reaches ADResult. Offline, result and
 * cancel each set closing_ and call Close, and OnPopupClosed then hands adResult to the caller.
 * The flags requested_ and closing_ turn away late or repeated events.
 */
#include "services/PopupRewardADWait.h"

#include <exception>

#include "engine/core/World.h"
#include "framework/popups/CommonPopups.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/util/GlobalFunctions.h"
#include "services/AppEventManager.h"
#include "services/GoogleMobileAdsManager.h"

namespace {

void BuildPopupRewardADWait(engine::GameObject& root) {
    using namespace VexaFramework::Popup;
    PopupFrame frame = BuildPopupFrame(
        root, {.title = "Video", .message = "The video is on its way...", .buttons = {"Cancel"}});
    auto* popup = root.AddComponent<PopupRewardADWait>();
    popup->startPos = {0, BelowScreenY(), 0};
    for (engine::Button* b : frame.buttons) popup->buttons.emplace_back(b);
    // The frame was given a single button label, so index 0 is Cancel.
    frame.buttons[0]->onClick.AddListener(popup, [popup] { popup->OnCancelWait(); });
}

}  // namespace

// The test makes repeated calls harmless, which matters because both the start-up and each Open
// call this.
void PopupRewardADWait::RegisterTemplate() {
    if (!engine::World::HasTemplate(TemplateName))
        engine::World::RegisterTemplate(TemplateName, BuildPopupRewardADWait);
}

PopupRewardADWait* PopupRewardADWait::Open(Enum_AD_Type adType, std::function<void(bool)> resutlCallback) {
    using namespace VexaFramework::Popup;
    RegisterTemplate();
    PopupLibrary* library = PopupLibrary::Instance();
    auto* popup = library ? PopupManager::Instance()->ShowPopup<PopupRewardADWait>(library->PopupRewardADWait)
                          : nullptr;
    // Covers a missing library as well as a ShowPopup that returns nothing. With no popup there is
    // no close to deliver the answer, so it is given here.
    if (!popup) {
        if (resutlCallback)
            resutlCallback(false);
        return nullptr;
    }
    // This may already start the close (offline) or request the video, so the popup returned is
    // not necessarily still waiting.
    popup->SetPopupRewardADWait(adType, std::move(resutlCallback));
    return popup;
}

void PopupRewardADWait::SetPopupRewardADWait(Enum_AD_Type type, std::function<void(bool)> callback) {
    // Starting from false means that a close which did not pass through ADResult is answered as
    // unrewarded.
    adResult = false;
    adType = type;
    resutlCallback = std::move(callback);
    if (VexaFramework::GlobalFunctions::IsOffline()) {
        closing_ = true;
        Close();
        return;
    }
    AppEventManager::AppEvent_REWARD_AD_WAIT_POPUP("REWARD_AD_START_WAIT", adType);
    GoogleMobileAdsManager* ads = GoogleMobileAdsManager::Instance();
    // The handler is passed along with the question so that a later load can report back. When a
    // video is ready now, the same method is called directly, with no sender.
    if (ads && ads->IsReadyRewardAD(LoadHandler()))
        OnAdLoadedCallback(nullptr, Ads::AdEventArgs{});
}

void PopupRewardADWait::OnAdLoadedCallback(Ads::AbstractAdsMediation*, const Ads::AdEventArgs&) {
    if (requested_ || closing_)
        return;
    // Set before the request, because the facade can answer inside that call, for example with
    // false when it has no mediation.
    requested_ = true;
    AppEventManager::AppEvent_REWARD_AD_WAIT_POPUP("REWARD_AD_WAIT_AND_WATCH_START", adType);
    // The video's answer may arrive after the popup is gone; the weak reference then yields null
    // and the answer is dropped.
    engine::WeakRef<PopupRewardADWait> self(this);
    auto answer = [self](bool result) {
        if (PopupRewardADWait* popup = self.Get())
            popup->ADResult(result);
    };
    if (GoogleMobileAdsManager* ads = GoogleMobileAdsManager::Instance())
        ads->RewardADRequest(adType, answer);
    else
        answer(false);
}

void PopupRewardADWait::ADResult(bool result) {
    if (closing_)
        return;
    adResult = result;
    closing_ = true;
    Close();
}

// Cancelling works only during the wait. Once the video has been requested, its own result closes
// the popup.
void PopupRewardADWait::OnCancelWait() {
    if (closing_ || requested_)
        return;
    AppEventManager::AppEvent_REWARD_AD_WAIT_POPUP("REWARD_AD_CANCEL_WAIT", adType);
    // The handler is built from the same object and method as the one given to IsReadyRewardAD, so
    // it names the registration to withdraw.
    if (GoogleMobileAdsManager* ads = GoogleMobileAdsManager::Instance())
        ads->RemoveRVOnLoadCallback(LoadHandler());
    adResult = false;
    closing_ = true;
    Close();
}

void PopupRewardADWait::OnPopupClosed() {
    SimplePopup::OnPopupClosed();
    // The handler is taken out and the field cleared before the call, so a repeated close cannot
    // answer twice. The explicit null is needed because a moved-from std::function has an
    // unspecified state.
    std::function<void(bool)> callback = std::move(resutlCallback);
    resutlCallback = nullptr;
    if (!callback)
        return;
    // An exception from the caller's handler is logged and ends here, so it does not travel on
    // into the code that closes popups.
    try {
        callback(adResult);
    } catch (const std::exception& e) {
        myLog.LogError("Error OnPopupClosed : {0}", e.what());
    } catch (...) {
        myLog.LogError("Error OnPopupClosed : {0}", "unknown error");
    }
}
