/*
 * Connects the episode-select window to the lobby room. OpenEpisodeWindow creates the window once,
 * keeps a weak reference to it and opens it with the current progress; the choice comes back
 * through SwitchEpisode, which asks the lobby to load the room. OnEpisodeLoadDone then informs the
 * lobby and closes the window. The callbacks hold weak references, so a controller destroyed in
 * the meantime is skipped.
 */
#include "meta/UICareerEpisodeCoverFlowController.h"

#include "data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "framework/BackButtonHandler.h"
#include "framework/GlobalFunctions.h"
#include "framework/PopupLibrary.h"
#include "framework/PopupManager.h"
#include "framework/TLog.h"
#include "framework/UILoadingBlocker.h"
#include "meta/LobbyScene.h"
#include "net/NetworkMessageFunctions.h"
#include "services/AppEventManager.h"

using VexaFramework::Network::NetworkMessageFunctions;

void UICareerEpisodeCoverFlowController::OpenEpisodeWindow() {
    BackButtonHandler::Instance()->ExecuteAll();
    // The reference is empty on the first use and again after the window has been destroyed, so in
    // both cases a new one is built.
    if (!uiEpisodeSelectWindow.Get()) {
        // The template has to be registered before Instantiate looks it up by name.
        UIEpisodeSelectWindow::RegisterTemplate();
        engine::Transform* parent = windowParent.Get() ? &windowParent.Get()->transform() : transform();
        engine::GameObject* made = engine::World::Current().Instantiate(prefEpisodeSelectWindow, parent);
        UIEpisodeSelectWindow* window = made ? made->GetComponent<UIEpisodeSelectWindow>() : nullptr;
        // Nothing is stored on failure, so the next call tries to build the window again.
        if (!window) {
            VexaFramework::TLog("UICareerEpisodeCoverFlowController", true)
                .LogError("no episode select window from " + prefEpisodeSelectWindow);
            return;
        }
        window->Init();
        engine::WeakRef<UICareerEpisodeCoverFlowController> self(this);
        window->onCloseNotify = [self] {
            if (UICareerEpisodeCoverFlowController* controller = self.Get())
                controller->EpisodeWindowClosed();
        };
        uiEpisodeSelectWindow = window;
    }
    UIEpisodeSelectWindow* window = uiEpisodeSelectWindow.Get();
    // Needed for a window that is reused, since SetActive(false) may have hidden it since the last
    // opening.
    window->gameObject()->SetActive(true);
    AppEventManager::AppEvent_BUTTON_CLICKED(Enum_AppEvent_ButtonType::Episode);
    engine::WeakRef<UICareerEpisodeCoverFlowController> self(this);
    window->OpenEpisodeSelectWindow(DataManager::EpisodeProgress().episodeProgressInfo,
                                    [self](int32_t no, int32_t sub, bool chosen) {
                                        if (UICareerEpisodeCoverFlowController* controller = self.Get())
                                            controller->SwitchEpisode(no, sub, chosen);
                                    });
}

void UICareerEpisodeCoverFlowController::SetActive(bool isActive) {
    if (UIEpisodeSelectWindow* window = uiEpisodeSelectWindow.Get())
        window->gameObject()->SetActive(isActive);
}

void UICareerEpisodeCoverFlowController::SwitchEpisode(int32_t episodeNo, int32_t episodeSubNo,
                                                       bool isUserSelected) {
    // The kind is changed before the load starts, so the old one is remembered here for the
    // callback to put back if the room does not load.
    const EPISODE_TYPE previous = DataManager::CurrentEnteredEpisodeType();
    DataManager::SetCurrentEnteredEpisodeType(EPISODE_TYPE::CAREER);
    LobbyScene* lobby = LobbyScene::Find();
    if (!lobby)
        return;
    const int32_t code = VexaFramework::GlobalFunctions::GetEpisodeCode(episodeNo, episodeSubNo);
    engine::WeakRef<UICareerEpisodeCoverFlowController> self(this);
    lobby->LoadRoom(EPISODE_TYPE::CAREER, episodeNo, episodeSubNo, isUserSelected,
                    [self, previous, code](bool loaded) {
                        if (!loaded) {
                            DataManager::SetCurrentEnteredEpisodeType(previous);
                            if (UILoadingBlocker::HasInstance())
                                UILoadingBlocker::Instance()->CloseLoadingBlocker();
                            if (auto* library = VexaFramework::Popup::PopupLibrary::Instance())
                                VexaFramework::Popup::PopupManager::Instance()->ShowPopup(
                                    library->PopUpConnectionLost, false);
                            return;
                        }
                        // The report does not depend on the controller: it is sent even if the
                        // controller was destroyed during the load, and only the closing steps
                        // below are skipped.
                        NetworkMessageFunctions::Net_SwitchEpisode(code, EPISODE_TYPE::CAREER);
                        if (UICareerEpisodeCoverFlowController* controller = self.Get())
                            controller->OnEpisodeLoadDone();
                    });
}

void UICareerEpisodeCoverFlowController::OnEpisodeLoadDone() {
    if (LobbyScene* lobby = LobbyScene::Find())
        lobby->OnEpisodeLoadDone();
    // OnClose is called only on an open window, because a switch can also be asked for while no
    // window is showing.
    if (UIEpisodeSelectWindow* window = uiEpisodeSelectWindow.Get(); window && window->IsOpen())
        window->OnClose();
}
