/*
 * Each request takes its outcome from the script at the moment it is made, and the answer is then
 * scheduled through Later, so no listener callback runs inside the caller's own Initialize, Load
 * or Show. A show that succeeds passes through two timers: Show picks the outcome and clears the
 * loaded flag, the first timer reports the display and calls Present, and Present leads to Finish
 * a frame later. The listener is looked up when a timer fires, so it has to be set by then, not at
 * the request.
 */
#include "platform/ScriptedAdProvider.h"

#include "engine/reactive/Observable.h"

namespace platform {

ScriptedAdProvider::ScriptedAdProvider() = default;
ScriptedAdProvider::~ScriptedAdProvider() {
    // The waiting timers capture this, so they are cancelled before the members they use are
    // destroyed.
    pending_.Dispose();
}

void ScriptedAdProvider::Later(float seconds, std::function<void()> fn) {
    // Zero and negative delays both take the one-frame timer.
    engine::Stream<int64_t> when = seconds > 0 ? engine::Observable::Timer(seconds, engine::TimeSource::Real)
                                               : engine::Observable::TimerFrame(1);
    when.Subscribe([fn = std::move(fn)](int64_t) { fn(); }).AddTo(pending_);
}

void ScriptedAdProvider::Initialize(const std::string& sdkKey) {
    sdkKey_ = sdkKey;
    Later(0, [this] {
        initialized_ = true;
        if (listener_.onInitialized)
            listener_.onInitialized();
    });
}

bool ScriptedAdProvider::IsReady(AdKind kind, const std::string&) const {
    // Readiness is kept per kind; the ad unit id plays no part in it.
    return Of(kind).loaded;
}

void ScriptedAdProvider::ScriptLoads(AdKind kind, std::vector<LoadScript> outcomes) {
    // Replaces what was left of the earlier script. An empty vector puts the kind back on its
    // default.
    Of(kind).loads.assign(outcomes.begin(), outcomes.end());
}

void ScriptedAdProvider::ScriptShows(AdKind kind, std::vector<ShowOutcome> outcomes) {
    Of(kind).shows.assign(outcomes.begin(), outcomes.end());
}

void ScriptedAdProvider::Load(AdKind kind, const std::string& adUnitId) {
    KindState& state = Of(kind);
    ++state.loadRequests;
    state.lastUnitId = adUnitId;
    // With two scripted loads, the third request is the first to use defaultLoad.
    LoadScript next = state.defaultLoad;
    if (!state.loads.empty()) {
        next = state.loads.front();
        state.loads.pop_front();
    }
    switch (next.outcome) {
        case LoadOutcome::NotReady:
            return;
        case LoadOutcome::Fails:
            Later(0, [this, kind, code = next.errorCode] {
                if (listener_.onLoadFailed)
                    listener_.onLoadFailed(kind, code);
            });
            return;
        case LoadOutcome::Ready:
        case LoadOutcome::LoadsLater:
            Later(next.outcome == LoadOutcome::Ready ? 0.f : next.delay, [this, kind] {
                Of(kind).loaded = true;
                if (listener_.onLoaded)
                    listener_.onLoaded(kind);
            });
            return;
    }
}

void ScriptedAdProvider::Show(AdKind kind, const std::string& adUnitId) {
    KindState& state = Of(kind);
    ++state.showRequests;
    state.lastUnitId = adUnitId;
    // This check comes before the script is read, so a show without an ad uses up no scripted
    // outcome.
    if (!state.loaded) {
        Later(0, [this, kind] { Finish(kind, ShowOutcome::FailedToDisplay); });
        return;
    }
    // The ad is spent even when the scripted outcome turns out to be a display failure.
    state.loaded = false;
    ShowOutcome next = state.defaultShow;
    if (!state.shows.empty()) {
        next = state.shows.front();
        state.shows.pop_front();
    }
    if (next == ShowOutcome::FailedToDisplay) {
        Later(0, [this, kind] { Finish(kind, ShowOutcome::FailedToDisplay); });
        return;
    }
    Later(0, [this, kind, next] {
        if (listener_.onDisplayed)
            listener_.onDisplayed(kind);
        Present(kind, next);
    });
}

void ScriptedAdProvider::Present(AdKind kind, ShowOutcome scripted) {
    Later(0, [this, kind, scripted] { Finish(kind, scripted); });
}

void ScriptedAdProvider::Finish(AdKind kind, ShowOutcome outcome) {
    // A missing ad and a scripted failure report the same error code.
    if (outcome == ShowOutcome::FailedToDisplay) {
        if (listener_.onFailedToDisplay)
            listener_.onFailedToDisplay(kind, NothingLoadedError);
        return;
    }
    // An interstitial scripted as Rewarded only gets onHidden. For a rewarded ad the signed view
    // is reported before the reward, and the reward is paid even when no signed view could be
    // made.
    if (kind == AdKind::Rewarded && outcome == ShowOutcome::Rewarded) {
        if (listener_.onViewSigned)
            if (std::optional<SignedAdView> view = SignCompletedView(Of(kind).lastUnitId))
                listener_.onViewSigned(*view);
        if (listener_.onRewardReceived)
            listener_.onRewardReceived("reward", 1);
    }
    if (listener_.onHidden)
        listener_.onHidden(kind);
}

}  // namespace platform
