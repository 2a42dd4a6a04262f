#pragma once
// The start-up's one call for the outside services of ads and analytics: makes their platform
// stand-ins and hands them to the services that use them.
//
//   ServiceProviders::Install({.window = !headless});
//   GoogleMobileAdsManager::Instance()->InitAD(MEDIATION_TYPE::APPLOVIN_MAX);   // login scene
#include <filesystem>

class ServiceProviders {
public:
    struct Options {
        // In the window an ad is a countdown on screen; headless, ads follow the script of the
        // scripted provider (load at once, always pay out).
        bool window = false;
        // The folder of "analytics.jsonl"; empty: the persistent data folder.
        std::filesystem::path dataFolder;
    };

    // Also installs the SDK initialiser's provider (platform::SdkServices of the current world),
    // which writes the SDK starts into the same recorder.
    static void Install(const Options& options);

    static constexpr const char* SocialAppIdSetting = "social.appId";
};
