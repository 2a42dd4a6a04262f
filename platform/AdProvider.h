#pragma once
// The ad network as the game sees it: one SDK that initialises, loads and shows two kinds of ad
// (rewarded video and interstitial) per ad unit. Calls return at once; everything the SDK has to
// say arrives later, on the main thread, through the listener. The ad mediation in services/ is
// the only caller.
#include <functional>
#include <string>

namespace platform {

enum class AdKind { Rewarded = 0, Interstitial = 1 };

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
};

}  // namespace platform
