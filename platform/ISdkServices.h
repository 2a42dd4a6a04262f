#pragma once
// The outside SDKs that the game's SDK initialiser starts at the very beginning: the attribution
// service, the social network and the maker analytics client. The services layer supplies the
// real providers; until it does, `SdkServices` answers with a provider that does nothing and
// reports the social network ready on the next frame.
#include <functional>
#include <string>

namespace platform {

class ISdkServices {
public:
    virtual ~ISdkServices() = default;

    // Attribution: the custom user id (the device's unique id), then the SDK itself.
    virtual void SetAttributionCustomUserId(const std::string& userId) = 0;
    virtual void InitializeAttribution() = 0;
    // Social network: `onInitComplete` when it is ready, `onHideGame` when it covers the game.
    virtual void InitializeSocial(std::function<void()> onInitComplete,
                                  std::function<void(bool)> onHideGame) = 0;
    virtual std::string SocialAppId() const = 0;
    // Maker analytics client with its app token (a setting) and user id.
    virtual void InitializeMakerAnalytics(const std::string& appToken, const std::string& userId) = 0;
};

}  // namespace platform
