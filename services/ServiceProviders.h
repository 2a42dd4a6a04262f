#pragma once
// The start-up's one call for the outside services of ads and analytics: makes their platform
// stand-ins and hands them to the services that use them.
//
//   ServiceProviders::Install({.window = !headless});
//   GoogleMobileAdsManager::Instance()->InitAD(MEDIATION_TYPE::APPLOVIN_MAX);   // login scene
#include <filesystem>
#include <string>
#include <vector>

#include "platform/SocialLoginStandIn.h"

class ServiceProviders {
public:
    struct Options {
        // In the window an ad is a countdown on screen; headless, ads follow the script of the
        // scripted provider (load at once, always pay out).
        bool window = false;
        // The folder of "analytics.jsonl" (and of the offer wall's and the social login's
        // stand-in state); empty: the persistent data folder.
        std::filesystem::path dataFolder;
        // The keys the ad network, the offer wall's provider and the social network sign what
        // they report to the game server with (settings outside the source, never logged).
        std::string adViewKey;
        std::string offerwallKey;
        std::string socialKey;
        // Headless: the offers the player completes at each show of the wall; spends that fail;
        // how the social login is answered.
        std::vector<int> offerwallCompleteOnShow;
        bool offerwallFailSpend = false;
        // The offer wall's and the social login's dialogs also headless (a tester's pictures;
        // the ads keep their script).
        bool standInDialogs = false;
        platform::SocialLoginScript socialLogin = platform::SocialLoginScript::Success;
    };

    // Also installs the SDK initialiser's provider (platform::SdkServices of the current world),
    // which writes the SDK starts into the same recorder, the offer wall's provider (its state
    // in "offerwall_state.json") and the social network's login ("social_account.json").
    static void Install(const Options& options);

    static constexpr const char* SocialAppIdSetting = "social.appId";
};
