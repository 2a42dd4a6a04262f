/*
 * Static forwarders that keep no state: each call looks its target up afresh through the scene,
 * the world or a service singleton, so it also works before a screen exists or after it has gone.
 * Calls that take a continuation either hand it to the screen that will finish the work or run it
 * on the spot, and an empty continuation is accepted when it is run here. The popup calls share
 * one helper that makes this choice, while the tutorial, blueprint and screenshot calls make it
 * themselves.
 */
#include "meta/lobby/LobbyScreenLinks.h"

#include "data/DataManager.h"
#include "data/records/GameOptionInfo.h"
#include "economy/PaymentManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "framework/popups/DefaultPopup.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/util/GlobalFunctions.h"
#include "meta/lobby/LobbyScene.h"
#include "meta/lobby/UILobbyMain.h"
#include "meta/lobby/UILobbyStartButton.h"
#include "meta/lobby/UITopUIGroupInfo.h"
#include "meta/popups/EpisodeRewardPopup.h"
#include "meta/room/EpisodeScreenShotCapture.h"
#include "meta/room/UIEpisodeView.h"
#include "meta/select/UIEpisodeWindowBroker.h"
#include "meta/slots/UISlotItemSelectWindow.h"
#include "meta/tutorial/TutorialManager.h"
#include "meta/tutorial/TutorialObjectTag.h"
#include "meta/tutorial/Tutorial_FirstSlot.h"

using VexaFramework::Popup::PopupLibrary;
using VexaFramework::Popup::PopupManager;

// Showing is refused while the all-slot mode is on, but hiding has no such test. A caller that
// leaves that mode has to ask for the interface again, since a refused request is not remembered.
void LobbyScreenLinks::ShowObjects(bool isFirstInLobby) {
    if (UIEpisodeView::IsAllSlotModeOn())
        return;
    if (LobbyScene* lobby = LobbyScene::Find())
        lobby->ShowLobbyInterface(isFirstInLobby);
}

void LobbyScreenLinks::HideObjects() {
    if (LobbyScene* lobby = LobbyScene::Find())
        lobby->HideLobbyInterface();
}

bool LobbyScreenLinks::IsTutorialInProgress() {
    TutorialManager* tutorial = TutorialManager::Instance();
    return tutorial && tutorial->IsTutorialInProgress();
}

// False covers both a scene without a tutorial manager and a manager that did not move the step,
// so callers cannot tell the two apart.
bool LobbyScreenLinks::MoveFirstSlotTutorialNextStep() {
    TutorialManager* tutorial = TutorialManager::Instance();
    return tutorial && tutorial->MoveNextStep(Enum_TutorialCode::FirstSlot);
}

bool LobbyScreenLinks::IsFirstSlotTutorialAvailable() {
    TutorialManager* tutorial = TutorialManager::Instance();
    return tutorial && tutorial->TutorialAvailibilityCheck(Enum_TutorialCode::FirstSlot);
}

// The order matters: the tag and the step 3 target are set before the tutorial is created and
// started. `onEnd` is run here only when there is no manager or the start is refused; otherwise it
// belongs to the tutorial.
void LobbyScreenLinks::StartFirstSlotTutorial(engine::GameObject* target, std::function<void()> onEnd) {
    TutorialManager* tutorial = TutorialManager::Instance();
    if (target)
        target->AddComponent<TutorialObjectTag>()->targetTutorialCode = Enum_TutorialCode::FirstSlot;
    if (tutorial) {
        // Step 3 points at the variant window's confirm button.
        LobbyScene* lobby = LobbyScene::Find();
        UISlotItemSelectWindow* window = lobby ? lobby->uiSlotItemSelectWindow.Get() : nullptr;
        engine::GameObject* objects = window ? window->goUIObjects.Get() : nullptr;
        // The step 3 targets are replaced only when the scenario, the window's objects and the
        // button are all found; otherwise the scenario keeps the targets it had.
        if (Tutorial_FirstSlot* scenario = tutorial->first_step.Get(); scenario && objects)
            if (engine::Transform* confirm = objects->transform().Find("ConfirmButton"))
                scenario->step3Targets = {confirm->gameObject()};
        tutorial->CreateTutorial(Enum_TutorialCode::FirstSlot, {target});
        // `onEnd` is passed as a copy, not moved, because it is still needed below when the start
        // returns false.
        if (tutorial->TutorialStart(Enum_TutorialCode::FirstSlot, onEnd))
            return;
    }
    // No tutorial to run: the room goes on as after one.
    if (onEnd)
        onEnd();
}

void LobbyScreenLinks::HideStartButtonArrow() {
    if (engine::World* world = engine::World::CurrentOrNull())
        if (UILobbyStartButton* start = world->FindObjectOfType<UILobbyStartButton>())
            start->HideStartButtonArrow();
}

void LobbyScreenLinks::SetCaptureButtonActive(bool active) {
    if (UITopUIGroupInfo* bar = UITopUIGroupInfo::Find())
        bar->setCaptureButtonActive(active);
}

void LobbyScreenLinks::ShowBluePrintWhenEpisodeEnterEffect(std::function<void()> next) {
    UILobbyMain* main = UILobbyMain::Instance();
    // Only the option value 1 takes this path; with 0 or 2, for example, `next` runs at once.
    if (main && GameOptionInfo::Episode_enter_blueprint_on() == 1) {
        main->OnShowBluePrintWhenEpisodeEnterEffect(std::move(next));
        // `next` has been moved from, so falling through to the call below would be wrong; the
        // main screen now decides when it runs.
        return;
    }
    if (next)
        next();
}

void LobbyScreenLinks::ShowQueuedPopup(const std::string& templateName, std::function<void()> onClosed) {
    DefaultPopup* popup = nullptr;
    // The library test comes first, so the empty name that callers pass without a library is never
    // looked up as a template.
    if (PopupLibrary::Instance() && engine::World::HasTemplate(templateName))
        popup = PopupManager::Instance()->ShowPopup<DefaultPopup>(templateName, true);
    if (!popup) {
        if (onClosed)
            onClosed();
        return;
    }
    // Reached only with a live popup, so `onClosed` is either stored here or was run above, never
    // both.
    popup->SetPopupClosedAction(std::move(onClosed));
}

void LobbyScreenLinks::ShowEpisodeRewardPopup(int32_t episodeCode, std::function<void()> onClosed) {
    PopupLibrary* library = PopupLibrary::Instance();
    ShowQueuedPopup(library ? library->EpisodeRewardPopup : std::string(), std::move(onClosed));
    // The popup is found by type because the helper returns nothing. When it could not be shown,
    // `onClosed` has already run by this point.
    if (library)
        if (auto* reward = engine::World::Current().FindObjectOfType<EpisodeRewardPopup>())
            reward->SetEpisodeCode(episodeCode);
}

void LobbyScreenLinks::ShowReviewPopup(std::function<void()> onClosed) {
    PopupLibrary* library = PopupLibrary::Instance();
    ShowQueuedPopup(library ? library->ReviewPopup : std::string(), std::move(onClosed));
}

void LobbyScreenLinks::ShowEpisodeSharePopup(const std::string&, std::function<void()> onClosed) {
    PopupLibrary* library = PopupLibrary::Instance();
    ShowQueuedPopup(library ? library->PopUpEpisodehare : std::string(), std::move(onClosed));
}

void LobbyScreenLinks::TakeScreenShot(std::function<void(const std::string&)> onDone) {
    LobbyScene* lobby = LobbyScene::Find();
    // A missing lobby and a missing capture component both end in a null `capture`, and so in the
    // empty path below.
    if (EpisodeScreenShotCapture* capture = lobby ? lobby->screenShotCapture.Get() : nullptr) {
        capture->TakeScreenShot(std::move(onDone));
        return;
    }
    if (onDone)
        onDone({});
}

void LobbyScreenLinks::OpenEpisodeWindowOfCurrentType() {
    if (LobbyScene* lobby = LobbyScene::Find())
        if (UIEpisodeWindowBroker* broker = lobby->UiEpisodeWindowBroker.Get())
            broker->CheckCurrentEpisodeType();
}

void LobbyScreenLinks::CheckStarterPackPopUp() {
    PaymentManager* payment = PaymentManager::Instance();
    if (!payment || VexaFramework::GlobalFunctions::IsOffline())
        return;
    PaymentManager::StoreRoad& road = payment->storeRoad;
    // An unset `isPurchaseReady` counts as ready. When it is set and answers false, this call only
    // starts the initialisation and ends; the pack is not shown afterwards unless this check is
    // called again.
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
