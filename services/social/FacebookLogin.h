#pragma once
// The social login: a single-instance service that logs the player in to the social network and
// out again, and keeps the player's first name in the player record (`fb_user_name`). The next
// login message to the game server carries the network's user id with its signed access token,
// and the server binds that id to the player only when the token holds.
//
//   FacebookLogin::Instance()->FBLogin([](bool loggedIn) { ... });
//   FacebookLogin::Instance()->FBLogout();
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/services/Singleton.h"
#include "framework/services/TLog.h"
#include "platform/SocialLoginStandIn.h"

class FacebookLogin : public Singleton<FacebookLogin> {
public:
    void SetProvider(std::unique_ptr<platform::SocialLoginStandIn> provider) {
        provider_ = std::move(provider);
    }
    platform::SocialLoginStandIn* provider() const { return provider_.get(); }

    // Starts a login; a login started while another runs replaces its callback, so only the
    // latest caller hears.
    void FBLogin(std::function<void(bool)> onLoginCallback);
    void FBLogout();
    bool IsLoggedIn() const { return provider_ && provider_->IsLoggedIn(); }
    // The network's current access token (user id and signed token), when logged in.
    std::optional<platform::SocialAccessToken> CurrentAccessToken() const;

    // The login message's access token and the analytics' login state read this service.
    static void InstallHooks();

    std::function<void(bool)> onLoginComplete;
    // What the game server said of the token at the last login: bound, or the refusal.
    bool serverBound = false;
    std::string serverRefusal;

private:
    void AuthCallback(bool loggedIn);
    void GetFbName(std::function<void(const std::string&)> done);

    std::unique_ptr<platform::SocialLoginStandIn> provider_;
    VexaFramework::TLog myLog{"FacebookLogin"};
};
