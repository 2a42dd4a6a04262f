#pragma once
// The services of the whole run as one scene's objects reach them: each is found on its first
// use (the service makes itself then, as it would for any caller) and kept, so code that calls
// them again and again holds them instead of looking each up at every use. A kept service that
// was destroyed (a test's world torn down) is found again on the next use.
//
// The run has one, bound in the game's container (engine::SceneScope::Project()), which lasts
// the whole run: the board scene's context hands it to its controllers, the lobby's context
// keeps its own share of the same kind (LobbyServices), and an object made from a template (a
// popup, which no one sets up before it is enabled) takes it through RunServicesRef.
//
//   RunServices& run = sceneContext->services();   // or a popup's `services`
//   run.popups().ShowPopup(PopUpLevelRestart::NAME);
//   if (LifeSystem* lives = run.existingLives()) lives->AddLife(1);
//
// The services that make themselves are guaranteed while the game runs: a missing one (the game
// has begun to quit) is a bug there and asserts. The `existing...` forms answer only a service
// already made, for code that must not make one (closing a blocker never makes one).
#include <cassert>

#include "engine/core/Object.h"

namespace VexaFramework::Popup {
class PopupManager;
class PopupLibrary;
}  // namespace VexaFramework::Popup
class AnalyticsService;
class BackButtonHandler;
class ContentsData;
class GoogleMobileAdsManager;
class LeagueSystem;
class LifeSystem;
class NestwellGlobalDataStorage;
class PaymentManager;
class SeasonPassSystem;
class UILoadingBlocker;
class UserADLimitInfo;

class RunServices {
public:
    virtual ~RunServices() = default;

    VexaFramework::Popup::PopupManager& popups();
    // The popup library of the loaded scene, or null before one is built.
    VexaFramework::Popup::PopupLibrary* library();
    BackButtonHandler& backKey();
    UILoadingBlocker& blocker();
    LifeSystem& lives();
    PaymentManager& payment();
    GoogleMobileAdsManager& ads();
    UserADLimitInfo& adLimits();
    AnalyticsService& analytics();
    ContentsData& contents();
    LeagueSystem& league();
    SeasonPassSystem& seasonPass();
    // The cross-scene level store; null once the game has begun to quit (logged once).
    NestwellGlobalDataStorage* levelStore();

    // The live features' services as their Instance() answers them: null once the game has
    // begun to quit (for calls that may come then, from a button refresh or an answer).
    ContentsData* liveContents();
    LeagueSystem* liveLeague();
    SeasonPassSystem* liveSeasonPass();

    // The service only when one exists already; null otherwise (nothing is made).
    BackButtonHandler* existingBackKey();
    UILoadingBlocker* existingBlocker();
    LifeSystem* existingLives();
    ContentsData* existingContents();
    NestwellGlobalDataStorage* existingLevelStore();

    // The run's services, made on the first ask.
    static RunServices& OfRun();

protected:
    // A service that is guaranteed while the game runs: the kept one while it lives (also while
    // the game quits, for the calls of objects going with it), else found again.
    template <class T>
    static T& Kept(engine::WeakRef<T>& kept) {
        if (!kept)
            kept = T::Instance();
        T* service = kept.Get();
        assert(service && "a whole-run service is missing");
        return *service;
    }
    // The kept service when one exists already (the quitting game's count as gone).
    template <class T>
    static T* KeptIfExisting(engine::WeakRef<T>& kept) {
        return T::HasInstance() ? &Kept(kept) : nullptr;
    }

private:
    engine::WeakRef<BackButtonHandler> _backKey;
    engine::WeakRef<UILoadingBlocker> _blocker;
    engine::WeakRef<LifeSystem> _lives;
    engine::WeakRef<PaymentManager> _payment;
    engine::WeakRef<GoogleMobileAdsManager> _ads;
    engine::WeakRef<UserADLimitInfo> _adLimits;
    engine::WeakRef<AnalyticsService> _analytics;
    engine::WeakRef<ContentsData> _contents;
    engine::WeakRef<LeagueSystem> _league;
    engine::WeakRef<SeasonPassSystem> _seasonPass;
    engine::WeakRef<NestwellGlobalDataStorage> _levelStore;
    bool _reportedNoLevelStore = false;
};

// The run services an object made from a template keeps: the run's, taken on its first use of
// them (a template's object may be enabled before anyone can hand it anything), or the ones it
// is given.
class RunServicesRef {
public:
    void Set(RunServices& services) { _services = &services; }
    RunServices& operator*();
    RunServices* operator->() { return &**this; }

private:
    RunServices* _services = nullptr;
};
