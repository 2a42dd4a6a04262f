#pragma once
// One lobby's services, made by the lobby scene's composition root and bound into the scene's
// scope: the screens the lobby is built of (the rooms, the variant window, the episode select,
// the main screen and top bar, the tutorial, the rent countdown, the effect pools, the capture),
// the services of the whole run that the lobby calls (popups, back key, loading blocker, lives,
// store, ads, analytics, the level store), and the calls the decoration screens make into the
// lobby's other screens. The lobby's objects receive it when they are set up and keep a share of
// it; it dies with the last of them, so every visit of the lobby starts from a new one.
//
//   auto lobby = LobbyContext::Make();                 // a context with no screens yet
//   UILobbyMain::Build(root, nullptr, lobby);          // the screen joins it (lobby->mainScreen)
//   lobby->ShowObjects(false);                         // the main screen slides in
//
// A screen may be absent (a room built alone, a test of one screen): a call that needs it does
// nothing (a popup that cannot be shown runs its closing action at once, so that a sequence of
// popups never stalls) and logs the missing screen once per context. The whole-run services are
// guaranteed while the game runs: a missing one is a bug and asserts.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Object.h"
#include "level/flow/RunServices.h"

namespace engine {
class GameObject;
}
namespace VexaFramework::Popup {
class PopupManager;
class PopupLibrary;
}  // namespace VexaFramework::Popup
namespace AssetBundleManager {
class AssetBundleDataManager;
}
namespace CoverFlow {
class CellPoolService;
}
class AnalyticsService;
class BackButtonHandler;
class EpisodeScreenShotCapture;
class GoogleMobileAdsManager;
class InitialPopUpSequenceController;
class LifeSystem;
class LobbyScene;
class NestwellGlobalDataStorage;
class ParticlePoolManager;
class PaymentManager;
class RentalTimeManager;
class TutorialManager;
class UICareerEpisodeCoverFlowController;
class UIEpisodeDataContainer;
class UIEpisodeSelectWindow;
class UIEpisodeWindowBroker;
class UILoadingBlocker;
class UILobbyMain;
class UILobbyStartButton;
class UISlotItemSelectWindow;
class UISpecialEpisodeCoverFlowController;
class UISpecialEpisodeDataContainer;
class UITopUIGroupInfo;

// The services of the whole run as the lobby reaches them (each found on its first use and
// kept for the rest of the lobby's life), with the lobby's own besides.
class LobbyServices : public RunServices {
public:
    // The bundle service only when one exists already (the login starts it; a lobby without it
    // has no rooms to load).
    AssetBundleManager::AssetBundleDataManager* existingBundles();
    // The pool of the episode-select cards.
    CoverFlow::CellPoolService& cellPool();

private:
    engine::WeakRef<AssetBundleManager::AssetBundleDataManager> _bundles;
    engine::WeakRef<CoverFlow::CellPoolService> _cellPool;
};

class DefaultPopup;

class LobbyContext {
public:
    // A context with no screens, on the services of this run.
    static std::shared_ptr<LobbyContext> Make();
    // The context bound into the current scene's scope, or null outside the lobby.
    static LobbyContext* Current();
    // The lobby scene's composition root: builds the scene's objects in the current world around
    // a new context bound into the scene's scope, and answers the scene's controller.
    static LobbyScene* ComposeLobby();
    // Binds `context` into a new scope on `root` (it goes with the root's scene).
    static void BindIntoScope(engine::GameObject& root, std::shared_ptr<LobbyContext> context);

    LobbyServices services;

    // The screens, set by whoever builds them.
    engine::WeakRef<LobbyScene> scene;
    engine::WeakRef<UIEpisodeDataContainer> room;
    engine::WeakRef<UISpecialEpisodeDataContainer> specialRoom;
    engine::WeakRef<UISlotItemSelectWindow> slotSelectWindow;
    engine::WeakRef<UICareerEpisodeCoverFlowController> careerEpisodeWindow;
    engine::WeakRef<UISpecialEpisodeCoverFlowController> specialEpisodeWindow;
    engine::WeakRef<UIEpisodeWindowBroker> episodeWindowBroker;
    engine::WeakRef<UILobbyMain> mainScreen;
    engine::WeakRef<UILobbyStartButton> startButtonDecoration;
    engine::WeakRef<UITopUIGroupInfo> topBar;
    engine::WeakRef<TutorialManager> tutorial;
    engine::WeakRef<RentalTimeManager> rent;
    engine::WeakRef<ParticlePoolManager> particles;
    engine::WeakRef<EpisodeScreenShotCapture> capture;
    engine::WeakRef<InitialPopUpSequenceController> initialPopUps;

    // The career episode-select window, once made.
    UIEpisodeSelectWindow* episodeSelectWindow() const;
    // The effect pools: this lobby's, else the live ones (a room built alone on a test canvas).
    ParticlePoolManager* Particles();

    // The lobby's bottom bar, side columns and top bar slide in (isFirstInLobby: the first showing
    // of this lobby entry, which may play the pending coin effect) or out. Not while the all-slot
    // mode is on.
    void ShowObjects(bool isFirstInLobby);
    void HideObjects();
    // The lobby tutorial: whether one runs, and the first-slot scenario's next step.
    bool IsTutorialInProgress();
    bool MoveFirstSlotTutorialNextStep();
    bool IsFirstSlotTutorialAvailable();
    // Tags `target` for the first-slot scenario and starts it; without a tutorial `onEnd` runs.
    void StartFirstSlotTutorial(engine::GameObject* target, std::function<void()> onEnd);
    // The start button's arrow hint goes.
    void HideStartButtonArrow();
    // The top bar's capture button.
    void SetCaptureButtonActive(bool active);
    // The episode's blueprint first (when it has one and the option is on), then `next`.
    void ShowBluePrintWhenEpisodeEnterEffect(std::function<void()> next);
    // Popups of the clear sequence, each queued behind the current popup with the dark background.
    void ShowEpisodeRewardPopup(int32_t episodeCode, std::function<void()> onClosed);
    void ShowReviewPopup(std::function<void()> onClosed);
    void ShowEpisodeSharePopup(const std::string& capturePath, std::function<void()> onClosed);
    // Captures the room; `onDone` gets the capture's file path (empty when none was taken).
    void TakeScreenShot(std::function<void(const std::string&)> onDone);
    // Opens the episode-select window on the tab of the entered episode kind.
    void OpenEpisodeWindowOfCurrentType();
    // The starter pack, for a player who never paid, when the store can sell.
    void CheckStarterPackPopUp();

    // Logs once per context that `what` is not in this lobby.
    void NoteMissing(const std::string& what);

private:
    // The popup shown or queued (null when none could be made: `onClosed` then ran at once).
    DefaultPopup* ShowQueuedPopup(const std::string& templateName, std::function<void()> onClosed);
    std::set<std::string> _missingLogged;
};

// A share of a lobby context as an object keeps it: the one it was handed, or (for an object
// built outside any lobby) a context of its own with no screens, made on first use.
class LobbyContextRef {
public:
    void Set(std::shared_ptr<LobbyContext> context) { _context = std::move(context); }
    LobbyContext& operator*();
    LobbyContext* operator->() { return &**this; }
    // The share itself, to hand on to the objects this one sets up.
    const std::shared_ptr<LobbyContext>& share();

private:
    std::shared_ptr<LobbyContext> _context;
};
