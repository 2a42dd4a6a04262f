#pragma once
// The social network's login stand-in: one account on this device (an id made on the first run
// and a first name), a login the player confirms or cancels, and an access token the network
// signs for this device.
//
// The token is the JSON text {"socialId", "firstName", "appId", "deviceId", "issuedAt",
// "expiresAt"} followed by "." and its HMAC-SHA256 in hex under the key the network shares with
// the game server (a setting outside the source, never logged). It is kept, with the account, in
// a file of the data folder until the player logs out, and it is good for 60 days.
//
// Every answer comes on a later frame. In the window the login is a dialog ("Continue",
// "Cancel"); headless (and in tests) `script` answers it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Disposable.h"

namespace platform {

enum class SocialLoginScript { Success = 0, Cancel = 1 };

struct SocialAccessToken {
    std::string userId;
    std::string token;
    int64_t expiresAt = 0;
};

class SocialLoginStandIn {
public:
    static constexpr int64_t TokenSeconds = 60 * 86400;

    struct Config {
        std::filesystem::path stateFile;
        std::string tokenKey;
        std::string appId;
        bool window = false;
        SocialLoginScript script = SocialLoginScript::Success;
        // The first name the account answers to.
        std::string firstName = "Sam";
    };

    explicit SocialLoginStandIn(Config config);
    ~SocialLoginStandIn();

    // Asks the player to log in with `permissions`; `done` gets whether the player is logged in.
    void LogIn(const std::vector<std::string>& permissions, const std::string& deviceId,
               std::function<void(bool loggedIn)> done);
    void LogOut();
    bool IsLoggedIn() const { return token_.has_value(); }
    const std::optional<SocialAccessToken>& CurrentAccessToken() const { return token_; }
    // The graph's "/me?fields=first_name": the account's first name, or none when logged out.
    void RequestFirstName(std::function<void(std::optional<std::string>)> done);

    const std::string& accountId() const { return accountId_; }
    void SetScript(SocialLoginScript script) { config_.script = script; }
    // Answers an open login dialog as the player would.
    void Answer(bool accept);

private:
    void Later(std::function<void()> fn);
    void Finish(bool accept);
    void Load();
    void Save() const;

    Config config_;
    std::string accountId_;
    std::optional<SocialAccessToken> token_;
    std::string pendingDeviceId_;
    std::function<void(bool)> pending_;
    engine::CompositeDisposable timers_;
};

}  // namespace platform
