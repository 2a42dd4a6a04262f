#pragma once
// What the first and login scenes reach outside data/: the server messages of the login (sent by
// the network layer, which sits above this folder), the device's advertising id, and the content
// server's base. The start-up fills it when it registers the scenes (data/StartupScenes.h);
// tests replace any member to script it.
#include <cstdint>
#include <functional>
#include <string>

struct LoginVersionAnswer {
    int32_t version = 0;
    int32_t force_update = 0;
    std::string title;
    std::string message;
    std::string link;
    int32_t bundle_ver = 0;
};

struct LoginEnvironment {
    // The network client's start-up re-send of stored messages runs.
    std::function<bool()> isSyncingOfflineData;
    // Starts the network client's pump.
    std::function<void()> startNetworkThread;
    std::function<void(std::function<void(const LoginVersionAnswer&)>)> checkVersion;
    // (onComplete(isSuccess), adID, fbUID, fbName, appleID)
    std::function<void(std::function<void(bool)>, const std::string&, const std::string&, const std::string&,
                       const std::string&)>
        login;
    // (onComplete(isSuccess), lastestVersion of the altered-slot record)
    std::function<void(std::function<void(bool)>, int32_t)> episodeProgressInfo;
    std::function<void(std::function<void(bool)>)> specialEpisodeProgressInfo;
    // Asks the device for its advertising id: (id, tracking enabled, error text).
    std::function<void(std::function<void(const std::string&, bool, const std::string&)>)>
        requestAdvertisingId;
    // The outside services' steps of the login: the ads when the scene starts, the ad limits and
    // the session timer when the login has its answer (the services sit above this folder).
    std::function<void()> onLoginSceneStart;
    std::function<void()> onLoginAnswered;
    // The social login of the title screen's button: answers whether the player is logged in.
    std::function<void(std::function<void(bool)>)> facebookLogin;
    // The first scene starts (the outside SDKs, the unsent prediction events, cross promotion);
    // the title screen shows its start button (its analytics steps).
    std::function<void()> onFirstSceneStart;
    std::function<void()> onTitleScreenShown;
    // The application's version text ("1.2.3").
    std::string applicationVersion = "1.0.0";
    // Seconds the login waits for the advertising id before it goes on with an empty one.
    float advertisingIdTimeout = 3.0f;

    // Answers at once as an offline device would: no server, no advertising id.
    static LoginEnvironment Offline();
};
