/*
 * Routes calls from the decoration screens to the lobby's scene, tutorial, popups, capture and
 * store, looking each target up at the time of the call. Calls that take a continuation run it at
 * once when their target is missing, so a chain of steps waiting on it goes on. The three popup
 * calls differ only in the template name they give to ShowQueuedPopup.
 */
#include "meta/LobbyScreenLinks.h"

#include "data/DataManager.h"
#include "economy/PaymentManager.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/RenderSystem.h"
#include "engine/World.h"
#include "framework/DefaultPopup.h"
#include "framework/GlobalFunctions.h"
#include "framework/PopupLibrary.h"
#include "framework/PopupManager.h"
#include "meta/LobbyScene.h"
#include "meta/TutorialManager.h"
#include "meta/TutorialObjectTag.h"
#include "meta/UIEpisodeView.h"
#include "meta/UIEpisodeWindowBroker.h"
#include "meta/UILobbyMain.h"
#include "meta/UILobbyStartButton.h"
#include "meta/UITopUIGroupInfo.h"

using VexaFramework::Popup::PopupLibrary;
using VexaFramework::Popup::PopupManager;

void LobbyScreenLinks::ShowObjects(bool isFirstInLobby) {
    // In all-slot mode the interface is left as it is; HideObjects has no such check.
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
    const TutorialManager* tutorial = TutorialManager::Instance();
    return tutorial && tutorial->IsTutorialInProgress();
}

bool LobbyScreenLinks::MoveFirstSlotTutorialNextStep() {
    TutorialManager* tutorial = TutorialManager::Instance();
    // False means either that no manager exists or that its own MoveNextStep returned false.
    return tutorial && tutorial->MoveNextStep(Enum_TutorialCode::FirstSlot);
}

bool LobbyScreenLinks::IsFirstSlotTutorialAvailable() {
    const TutorialManager* tutorial = TutorialManager::Instance();
    return tutorial && tutorial->TutorialAvailibilityCheck(Enum_TutorialCode::FirstSlot);
}

void LobbyScreenLinks::StartFirstSlotTutorial(engine::GameObject* target, std::function<void()> onEnd) {
    TutorialManager* tutorial = TutorialManager::Instance();
    if (!tutorial || !target) {
        if (onEnd)
            onEnd();
        return;
    }
    // A tag already on the target is reused, so repeated starts do not pile up components.
    auto* tag = target->GetComponent<TutorialObjectTag>();
    if (!tag)
        tag = target->AddComponent<TutorialObjectTag>();
    tag->targetTutorialCode = Enum_TutorialCode::FirstSlot;
    tutorial->CreateTutorial(Enum_TutorialCode::FirstSlot, {target});
    tutorial->TutorialStart(Enum_TutorialCode::FirstSlot, std::move(onEnd));
}

void LobbyScreenLinks::HideStartButtonArrow() {
    if (engine::World* world = engine::World::CurrentOrNull())
        if (UILobbyStartButton* start = world->FindObjectOfType<UILobbyStartButton>())
            start->HideStartButtonArrow();
}

void LobbyScreenLinks::SetCaptureButtonActive(bool active) {
    if (UITopUIGroupInfo* top = UITopUIGroupInfo::Instance())
        top->setCaptureButtonActive(active);
}

void LobbyScreenLinks::ShowBluePrintWhenEpisodeEnterEffect(std::function<void()> next) {
    if (UILobbyMain* main = UILobbyMain::Instance()) {
        // The main screen takes over the continuation here, and the return keeps it from also
        // running below.
        main->OnShowBluePrintWhenEpisodeEnterEffect(std::move(next));
        return;
    }
    if (next)
        next();
}

void LobbyScreenLinks::ShowQueuedPopup(const std::string& templateName, std::function<void()> onClosed) {
    DefaultPopup* popup = nullptr;
    // The library is tested first, so the name passed in by a caller that found no library is
    // never looked up.
    if (PopupLibrary::Instance() && engine::World::HasTemplate(templateName))
        popup = PopupManager::Instance()->ShowPopup<DefaultPopup>(templateName, true);
    // Covers a missing library, an unregistered template and a ShowPopup that gives nothing: in
    // each case the caller is told at once that the popup is closed.
    if (!popup) {
        if (onClosed)
            onClosed();
        return;
    }
    popup->SetPopupClosedAction(std::move(onClosed));
}

void LobbyScreenLinks::ShowEpisodeRewardPopup(int32_t, std::function<void()> onClosed) {
    PopupLibrary* library = PopupLibrary::Instance();
    ShowQueuedPopup(library ? library->EpisodeRewardPopup : std::string(), std::move(onClosed));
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
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) {
        if (onDone)
            onDone({});
        return;
    }
    // The finished room as drawn at the end of the next frame, in the persistent folder.
    const std::string path = (engine::Assets::PersistentDataPath() / "EpisodeScreenShot.png").string();
    // The capture may finish after this function has returned, so the path is copied into the
    // callback, which passes it on after a success and an empty string after an error.
    world->GetService<engine::RenderSystem>()->CaptureScreen(path, [path, onDone](const std::string& error) {
        if (onDone)
            onDone(error.empty() ? path : std::string());
    });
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
    // An unset isPurchaseReady counts as ready. When the store is not ready this call only starts
    // its set-up, and the pack is not offered until a later call finds it ready.
    if (road.isPurchaseReady && !road.isPurchaseReady()) {
        if (road.initPurchase)
            road.initPurchase();
        return;
    }
    // Checked after the store set-up, so a paying player's store is still initialised but the
    // offer is not shown.
    if (DataManager::MyInfo().IsPaymentUser())
        return;
    if (road.showStarterPack)
        road.showStarterPack(nullptr);
}
