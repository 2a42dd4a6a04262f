#include "services/ServiceProviders.h"

#include "engine/core/World.h"
#include "engine/io/Assets.h"
#include "framework/services/Settings.h"
#include "platform/AnalyticsRecorder.h"
#include "platform/OfferwallStandIn.h"
#include "platform/RecordedSdkServices.h"
#include "platform/ScriptedAdProvider.h"
#include "platform/SdkServices.h"
#include "platform/WindowAdProvider.h"
#include "services/AnalyticsService.h"
#include "services/GoogleMobileAdsManager.h"
#include "services/PopupRewardADWait.h"
#include "services/offerwall/TapJoyManager.h"
#include "services/social/FacebookLogin.h"

void ServiceProviders::Install(const Options& options) {
    // One folder serves the recorder and both state files: a dataFolder of "run1" puts the offer
    // wall's state in "run1/offerwall_state.json".
    std::filesystem::path folder =
        options.dataFolder.empty() ? engine::Assets::PersistentDataPath() : options.dataFolder;
    if (AnalyticsService* analytics = AnalyticsService::Instance())
        analytics->SetRecorder(std::make_unique<platform::AnalyticsRecorder>(
            folder / platform::AnalyticsRecorder::DefaultFileName));
    // Reads the recorder that the step above has just set, so the two steps cannot change places.
    if (AnalyticsService* analytics = AnalyticsService::Instance())
        engine::World::Current().GetService<platform::SdkServices>()->SetProvider(
            std::make_shared<platform::RecordedSdkServices>(
                analytics->recorder(), VexaFramework::Settings::GetText(SocialAppIdSetting).value_or("")));
    if (GoogleMobileAdsManager* ads = GoogleMobileAdsManager::Instance()) {
        if (options.window)
            ads->SetAdProvider(std::make_unique<platform::WindowAdProvider>());
        else
            ads->SetAdProvider(std::make_unique<platform::ScriptedAdProvider>());
        // The key goes to whichever provider was chosen above. Setting it earlier would put it on
        // a provider that SetAdProvider then replaces, and the key would be lost.
        ads->adProvider().SetViewKey(options.adViewKey);
    }
    if (TapJoyManager* wall = TapJoyManager::Instance()) {
        platform::OfferwallStandIn::Config config;
        config.stateFile = folder / "offerwall_state.json";
        config.callbackKey = options.offerwallKey;
        // Either option is enough: window false with standInDialogs true shows this dialog while
        // the ads still follow their script.
        config.window = options.window || options.standInDialogs;
        config.completeOnShow = options.offerwallCompleteOnShow;
        config.failSpend = options.offerwallFailSpend;
        wall->SetProvider(std::make_unique<platform::OfferwallStandIn>(std::move(config)));
    }
    if (FacebookLogin* social = FacebookLogin::Instance()) {
        platform::SocialLoginStandIn::Config config;
        config.stateFile = folder / "social_account.json";
        config.tokenKey = options.socialKey;
        // A missing setting becomes an empty app id and does not stop the installation.
        config.appId = VexaFramework::Settings::GetText(SocialAppIdSetting).value_or("");
        config.window = options.window || options.standInDialogs;
        config.script = options.socialLogin;
        social->SetProvider(std::make_unique<platform::SocialLoginStandIn>(std::move(config)));
    }
    // A template already registered under the popup's name stays in place, so a game with its own
    // must register it before this call.
    PopupRewardADWait::RegisterTemplate();
}
