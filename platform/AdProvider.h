#pragma once
// The ad network as the game sees it: one SDK that initialises, loads and shows two kinds of ad
// (rewarded video and interstitial) per ad unit. Calls return at once; everything the SDK has to
// say arrives later, on the main thread, through the listener. The ad mediation in services/ is
// the only caller.
#include <functional>
#include <optional>
#include <string>

namespace platform {

enum class AdKind { Rewarded = 0, Interstitial = 1 };

// The ad network's proof of one rewarded video watched to its reward, as the game server checks
// it: `data` is the JSON text {"viewId", "player", "placement", "adUnit", "time"} and
// `signature` the HMAC-SHA256 of that exact text, in hex, under the key the network shares with
// the game server.
struct SignedAdView {
    std::string data;
    std::string signature;
};

// What the SDK reports. Any handler may be empty.
struct AdProviderListener {
    std::function<void()> onInitialized;
    std::function<void(AdKind)> onLoaded;
    std::function<void(AdKind, int errorCode)> onLoadFailed;
    std::function<void(AdKind)> onDisplayed;
    std::function<void(AdKind, int errorCode)> onFailedToDisplay;
    // The player closed the ad (after a reward, or without one).
    std::function<void(AdKind)> onHidden;
    std::function<void(AdKind)> onClicked;
    // A rewarded video earned its reward; always before its onHidden.
    std::function<void(const std::string& label, int amount)> onRewardReceived;
    // The signed record of that view, just before onRewardReceived (only with a view key).
    std::function<void(const SignedAdView&)> onViewSigned;
};

class AdProvider {
public:
    virtual ~AdProvider() = default;

    virtual void SetListener(AdProviderListener listener) = 0;
    virtual void Initialize(const std::string& sdkKey) = 0;
    virtual bool IsReady(AdKind kind, const std::string& adUnitId) const = 0;
    virtual void Load(AdKind kind, const std::string& adUnitId) = 0;
    // Shows the loaded ad of that unit; with none loaded the SDK reports a display failure.
    virtual void Show(AdKind kind, const std::string& adUnitId) = 0;

    // The key the network signs completed views with (a setting outside the source; empty: no
    // view is signed). Never logged.
    void SetViewKey(std::string key) { viewKey_ = std::move(key); }
    // What the next rewarded show's signed view names: the placement and the player (the
    // network's "custom data").
    void SetShowContext(std::string placement, std::string player) {
        placement_ = std::move(placement);
        player_ = std::move(player);
    }

protected:
    // The signed record of a rewarded view of `adUnitId` just completed, or none without a key.
    std::optional<SignedAdView> SignCompletedView(const std::string& adUnitId) const;

private:
    std::string viewKey_;
    std::string placement_;
    std::string player_;
};

}  // namespace platform
