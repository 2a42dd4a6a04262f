#pragma once
// The ad network stand-in for headless runs and tests: every load and every show plays the next
// outcome of a script for its kind (or the kind's default once the script is used up), and every
// answer arrives on a later frame through the listener, as the real SDK's would.
//
//   provider.ScriptLoads(AdKind::Rewarded, {{LoadOutcome::LoadsLater, 3.f}, {LoadOutcome::Fails}});
//   provider.ScriptShows(AdKind::Rewarded, {ShowOutcome::NotRewarded});
//
// Load outcomes: Ready (loaded on the next frame), LoadsLater (loaded `delay` seconds later),
// NotReady (the request is swallowed: nothing loads and nothing is reported), Fails (a load
// failure with `errorCode` on the next frame). Show outcomes: Rewarded (displayed, then the
// reward, then hidden), NotRewarded (displayed, then hidden without a reward), FailedToDisplay.
// Showing with nothing loaded is a display failure whatever the script says.
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Disposable.h"
#include "platform/AdProvider.h"

namespace platform {

enum class LoadOutcome { Ready = 0, LoadsLater = 1, NotReady = 2, Fails = 3 };
enum class ShowOutcome { Rewarded = 0, NotRewarded = 1, FailedToDisplay = 2 };

struct LoadScript {
    LoadOutcome outcome = LoadOutcome::Ready;
    float delay = 0;
    int errorCode = -1;
};

class ScriptedAdProvider : public AdProvider {
public:
    static constexpr int NothingLoadedError = -23;

    ScriptedAdProvider();
    ~ScriptedAdProvider() override;

    void SetListener(AdProviderListener listener) override { listener_ = std::move(listener); }
    void Initialize(const std::string& sdkKey) override;
    bool IsReady(AdKind kind, const std::string& adUnitId) const override;
    void Load(AdKind kind, const std::string& adUnitId) override;
    void Show(AdKind kind, const std::string& adUnitId) override;

    void ScriptLoads(AdKind kind, std::vector<LoadScript> outcomes);
    void ScriptShows(AdKind kind, std::vector<ShowOutcome> outcomes);
    void SetDefaultLoad(AdKind kind, LoadScript outcome) { Of(kind).defaultLoad = outcome; }
    void SetDefaultShow(AdKind kind, ShowOutcome outcome) { Of(kind).defaultShow = outcome; }
    // Puts an ad of that kind in place at once, as if a load had finished unnoticed.
    void SetLoaded(AdKind kind, bool loaded) { Of(kind).loaded = loaded; }

    bool initialized() const { return initialized_; }
    const std::string& sdkKey() const { return sdkKey_; }
    int loadRequests(AdKind kind) const { return Of(kind).loadRequests; }
    int showRequests(AdKind kind) const { return Of(kind).showRequests; }
    const std::string& lastAdUnitId(AdKind kind) const { return Of(kind).lastUnitId; }

protected:
    // Puts the ad on screen. The scripted provider plays the next show outcome; the window
    // provider shows its countdown and calls Finish when the player leaves it.
    virtual void Present(AdKind kind, ShowOutcome scripted);
    // Ends an ad on screen: reward (when earned) and hidden, or a display failure.
    void Finish(AdKind kind, ShowOutcome outcome);
    // Runs `fn` `seconds` later (0: on the next frame); dropped when the provider goes.
    void Later(float seconds, std::function<void()> fn);

    AdProviderListener listener_;

private:
    struct KindState {
        std::deque<LoadScript> loads;
        std::deque<ShowOutcome> shows;
        LoadScript defaultLoad;
        ShowOutcome defaultShow = ShowOutcome::Rewarded;
        bool loaded = false;
        int loadRequests = 0;
        int showRequests = 0;
        std::string lastUnitId;
    };
    KindState& Of(AdKind kind) { return kind == AdKind::Rewarded ? rewarded_ : interstitial_; }
    const KindState& Of(AdKind kind) const { return kind == AdKind::Rewarded ? rewarded_ : interstitial_; }

    KindState rewarded_;
    KindState interstitial_;
    bool initialized_ = false;
    std::string sdkKey_;
    engine::CompositeDisposable pending_;
};

}  // namespace platform
