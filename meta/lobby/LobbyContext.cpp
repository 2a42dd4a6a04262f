/*
 * Gives the lobby's objects one place to reach each other: ComposeLobby makes a context, binds it
 * into the scene's scope and fills its references while it builds the layers, and the methods here
 * forward calls to what those references still yield. An absent part does not stop the lobby: the
 * call does nothing or answers false or null, in several cases with a warning through NoteMissing.
 * Methods that take a completion run it themselves when the screen, popup or tutorial cannot be
 * had, so the caller's flow goes on. LobbyContextRef is how a component holds the context.
 */
#include "meta/lobby/LobbyContext.h"

#include <cassert>

#include "data/DataManager.h"
#include "data/bundles/AssetBundleDataManager.h"
#include "data/records/GameOptionInfo.h"
#include "economy/LifeSystem.h"
#include "economy/PaymentManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneScope.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "framework/popups/BackButtonHandler.h"
#include "framework/popups/DefaultPopup.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/popups/UILoadingBlocker.h"
#include "framework/services/SharedLog.h"
#include "framework/util/GlobalFunctions.h"
#include "level/flow/NestwellGlobalDataStorage.h"
#include "meta/coverflow/CellPoolService.h"
#include "meta/lobby/UILobbyMain.h"
#include "meta/lobby/UILobbyStartButton.h"
#include "meta/lobby/UITopUIGroupInfo.h"
#include "meta/popups/EpisodeRewardPopup.h"
#include "meta/room/EpisodeScreenShotCapture.h"
#include "meta/room/ParticlePoolManager.h"
#include "meta/room/UIEpisodeView.h"
#include "meta/select/UICareerEpisodeCoverFlowController.h"
#include "meta/select/UIEpisodeWindowBroker.h"
#include "meta/slots/UISlotItemSelectWindow.h"
#include "meta/tutorial/TutorialManager.h"
#include "meta/tutorial/TutorialObjectTag.h"
#include "meta/tutorial/Tutorial_FirstSlot.h"
#include "services/AnalyticsService.h"
#include "services/GoogleMobileAdsManager.h"
#include "services/outside/PopUpEpisodeShare.h"

using VexaFramework::Popup::PopupLibrary;
using VexaFramework::Popup::PopupManager;

AssetBundleManager::AssetBundleDataManager* LobbyServices::existingBundles() {
    return KeptIfExisting(_bundles);
}
CoverFlow::CellPoolService& LobbyServices::cellPool() {
    return Kept(_cellPool);
}

std::shared_ptr<LobbyContext> LobbyContext::Make() {
    return std::make_shared<LobbyContext>();
}

// Null when no scene scope is current, so callers outside a composed scene must check the result.
LobbyContext* LobbyContext::Current() {
    engine::SceneScope* scope = engine::SceneScope::Current();
    return scope ? scope->container().Resolve<LobbyContext>() : nullptr;
}

// Adds a new scope component on each call, so it belongs once per root; ComposeLobby calls it
// before it adds the scene's own components.
void LobbyContext::BindIntoScope(engine::GameObject& root, std::shared_ptr<LobbyContext> context) {
    root.AddComponent<engine::SceneScope>()->container().BindInstance<LobbyContext>(std::move(context));
}

UIEpisodeSelectWindow* LobbyContext::episodeSelectWindow() const {
    UICareerEpisodeCoverFlowController* controller = careerEpisodeWindow.Get();
    return controller ? controller->uiEpisodeSelectWindow.Get() : nullptr;
}

// The lobby's own pools win over the global instance. The fallback is not stored in `particles`,
// so a later call looks again and picks up pools set since.
ParticlePoolManager* LobbyContext::Particles() {
    if (ParticlePoolManager* own = particles.Get())
        return own;
    ParticlePoolManager* live = ParticlePoolManager::Instance();
    if (!live)
        NoteMissing("the effect pools");
    return live;
}

// The insert succeeds only for a text not seen before, so each missing part is logged once per
// context. ShowObjects and HideObjects both pass "main screen", so together they leave one line,
// however often they run.
void LobbyContext::NoteMissing(const std::string& what) {
    if (_missingLogged.insert(what).second)
        VexaFramework::SharedLog::Warning("LobbyContext: no " + what +
                                          " in this lobby; its calls do nothing");
}

// While all-slot mode is on, the main screen stays as it is and nothing is logged. HideObjects has
// no such check and works in either mode.
void LobbyContext::ShowObjects(bool isFirstInLobby) {
    if (UIEpisodeView::IsAllSlotModeOn())
        return;
    if (UILobbyMain* main = mainScreen.Get())
        main->ShowObjects(isFirstInLobby);
    else
        NoteMissing("main screen");
}

void LobbyContext::HideObjects() {
    if (UILobbyMain* main = mainScreen.Get())
        main->HideObjects();
    else
        NoteMissing("main screen");
}

bool LobbyContext::IsTutorialInProgress() {
    TutorialManager* manager = tutorial.Get();
    return manager && manager->IsTutorialInProgress();
}

bool LobbyContext::MoveFirstSlotTutorialNextStep() {
    TutorialManager* manager = tutorial.Get();
    return manager && manager->MoveNextStep(Enum_TutorialCode::FirstSlot);
}

bool LobbyContext::IsFirstSlotTutorialAvailable() {
    TutorialManager* manager = tutorial.Get();
    if (!manager)
        NoteMissing("lobby tutorial");
    return manager && manager->TutorialAvailibilityCheck(Enum_TutorialCode::FirstSlot);
}

// Prepares the targets, creates the tutorial, then starts it. `onEnd` is copied into
// TutorialStart, not moved, because the end of this method still needs it when the start is
// refused.
void LobbyContext::StartFirstSlotTutorial(engine::GameObject* target, std::function<void()> onEnd) {
    if (target)
        target->AddComponent<TutorialObjectTag>()->targetTutorialCode = Enum_TutorialCode::FirstSlot;
    if (TutorialManager* manager = tutorial.Get()) {
        // Step 3 points at the variant window's confirm button.
        UISlotItemSelectWindow* window = slotSelectWindow.Get();
        engine::GameObject* objects = window ? window->goUIObjects.Get() : nullptr;
        // Set before the start below. Without the window or its button, the scenario keeps the
        // step 3 targets it had.
        if (Tutorial_FirstSlot* scenario = manager->first_step.Get(); scenario && objects)
            if (engine::Transform* confirm = objects->transform().Find("ConfirmButton"))
                scenario->step3Targets = {confirm->gameObject()};
        manager->CreateTutorial(Enum_TutorialCode::FirstSlot, {target});
        // True means the tutorial has taken over `onEnd`; returning here keeps it from running a
        // second time below.
        if (manager->TutorialStart(Enum_TutorialCode::FirstSlot, onEnd))
            return;
    } else {
        NoteMissing("lobby tutorial");
    }
    // No tutorial to run: the room goes on as after one.
    if (onEnd)
        onEnd();
}

void LobbyContext::HideStartButtonArrow() {
    if (UILobbyStartButton* start = startButtonDecoration.Get())
        start->HideStartButtonArrow();
    else
        NoteMissing("start button");
}

void LobbyContext::SetCaptureButtonActive(bool active) {
    if (UITopUIGroupInfo* bar = topBar.Get())
        bar->setCaptureButtonActive(active);
    else
        NoteMissing("top bar");
}

// Only an option value of exactly 1 shows the blueprint; with 0, or without a main screen, `next`
// runs at once.
void LobbyContext::ShowBluePrintWhenEpisodeEnterEffect(std::function<void()> next) {
    UILobbyMain* main = mainScreen.Get();
    if (main && GameOptionInfo::Episode_enter_blueprint_on() == 1) {
        main->OnShowBluePrintWhenEpisodeEnterEffect(std::move(next));
        return;
    }
    if (next)
        next();
}

// On failure `onClosed` has already run by the time null is returned, so a caller must not run it
// again.
DefaultPopup* LobbyContext::ShowQueuedPopup(const std::string& templateName, std::function<void()> onClosed) {
    DefaultPopup* popup = nullptr;
    // The library is checked first, so without one the template name is never looked up and
    // callers may pass an empty name.
    if (services.library() && engine::World::HasTemplate(templateName))
        popup = services.popups().ShowPopup<DefaultPopup>(templateName, true);
    if (!popup) {
        if (onClosed)
            onClosed();
        return nullptr;
    }
    popup->SetPopupClosedAction(std::move(onClosed));
    return popup;
}

// The episode code is set after the popup is shown, on the reward popup found in the world. If
// none could be made, `onClosed` has run before that search.
void LobbyContext::ShowEpisodeRewardPopup(int32_t episodeCode, std::function<void()> onClosed) {
    PopupLibrary* library = services.library();
    ShowQueuedPopup(library ? library->EpisodeRewardPopup : std::string(), std::move(onClosed));
    if (library)
        if (auto* reward = engine::World::Current().FindObjectOfType<EpisodeRewardPopup>())
            reward->SetEpisodeCode(episodeCode);
}

void LobbyContext::ShowReviewPopup(std::function<void()> onClosed) {
    PopupLibrary* library = services.library();
    ShowQueuedPopup(library ? library->ReviewPopup : std::string(), std::move(onClosed));
}

void LobbyContext::ShowEpisodeSharePopup(const std::string& capturePath, std::function<void()> onClosed) {
    PopupLibrary* library = services.library();
    DefaultPopup* shown =
        ShowQueuedPopup(library ? library->PopUpEpisodehare : std::string(), std::move(onClosed));
    // The slot's template may make another popup class; only the share popup takes a picture.
    if (auto* share = dynamic_cast<PopUpEpisodeShare*>(shown)) {
        share->SetScreenShot(capturePath);
        // Without a current episode the popup gets the picture alone.
        if (const EpisodeProgressInfo* episode = DataManager::EpisodeProgress().CurrentEpisodeProgressInfo())
            share->SetData(episode->episodeCode, episode->episodeTitleKey());
    }
}

// `onDone` receives an empty path when there is no capture component, so callers must be ready for
// one.
void LobbyContext::TakeScreenShot(std::function<void(const std::string&)> onDone) {
    if (EpisodeScreenShotCapture* shot = capture.Get()) {
        shot->TakeScreenShot(std::move(onDone));
        return;
    }
    NoteMissing("room capture");
    if (onDone)
        onDone({});
}

void LobbyContext::OpenEpisodeWindowOfCurrentType() {
    if (UIEpisodeWindowBroker* broker = episodeWindowBroker.Get())
        broker->CheckCurrentEpisodeType();
    else
        NoteMissing("episode select");
}

void LobbyContext::CheckStarterPackPopUp() {
    if (VexaFramework::GlobalFunctions::IsOffline())
        return;
    PaymentManager::StoreRoad& road = services.payment().storeRoad;
    // An uninstalled readiness check counts as ready. When the store is not ready, this call only
    // starts its setup and shows nothing; the offer needs a later call.
    if (road.isPurchaseReady && !road.isPurchaseReady()) {
        if (road.initPurchase)
            road.initPurchase();
        return;
    }
    if (DataManager::MyInfo().IsPaymentUser())
        return;
    if (road.showStarterPack)
        road.showStarterPack(nullptr);
}

// A reference that was given no context makes its own on first use, so calls meet absent parts
// instead of a null pointer. That context is not bound into the scene, and two such references do
// not share one.
LobbyContext& LobbyContextRef::operator*() {
    if (!_context)
        _context = LobbyContext::Make();
    return *_context;
}

// The dereference is there for its side effect: it creates the context if needed, so the returned
// pointer is not null. The result refers to this object's member and must not outlive it.
const std::shared_ptr<LobbyContext>& LobbyContextRef::share() {
    **this;
    return _context;
}
