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

    static void Install(const Options& options);
};
