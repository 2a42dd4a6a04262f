/*
 * Opens the carousel of special episodes and switches the lobby to the one chosen there. The
 * window is created on the first open and reused afterwards; its choice comes back to
 * SwitchEpisode, which sets the entered type to SPECIAL and asks the lobby to load the room. Only
 * a loaded room is reported to the server and closes the window, while a failed load puts the
 * previous type back. Callbacks hold the controller weakly, as it may be gone when they run.
 */
#include "meta/UISpecialEpisodeCoverFlowController.h"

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

void UISpecialEpisodeCoverFlowController::OpenEpisodeWindow() {
    BackButtonHandler::Instance()->ExecuteAll();
    // Also true when an earlier window has been destroyed, since the weak reference then reads
    // null and a new one is built.
    if (!uiEpisodeSelectWindow.Get()) {
        UISpecialEpisodeSelectWindow::RegisterTemplate();
        engine::Transform* parent = windowParent.Get() ? &windowParent.Get()->transform() : transform();
        engine::GameObject* made = engine::World::Current().Instantiate(prefEpisodeSelectWindow, parent);
        auto* window = made ? made->GetComponent<UISpecialEpisodeSelectWindow>() : nullptr;
        if (!window) {
            VexaFramework::TLog("UISpecialEpisodeCoverFlowController", true)
                .LogError("no special episode select window from " + prefEpisodeSelectWindow);
            return;
        }
        window->Init();
        engine::WeakRef<UISpecialEpisodeCoverFlowController> self(this);
        window->onCloseNotify = [self] {
            if (UISpecialEpisodeCoverFlowController* controller = self.Get())
                controller->EpisodeWindowClosed();
        };
        // Stored only after Init and the close callback are in place, so a failed creation leaves
        // the reference empty and the next open tries again.
        uiEpisodeSelectWindow = window;
    }
    UISpecialEpisodeSelectWindow* window = uiEpisodeSelectWindow.Get();
    // SetActive(false) may have hidden the reused window, so it is switched on before its list is
    // filled.
    window->gameObject()->SetActive(true);
    AppEventManager::AppEvent_BUTTON_CLICKED(Enum_AppEvent_ButtonType::Episode_Special);
    VexaFramework::TLog("UISpecialEpisodeCoverFlowController", true).Log("OnOpenEpisodeSelect");
    engine::WeakRef<UISpecialEpisodeCoverFlowController> self(this);
    window->OpenEpisodeSelectWindow(DataManager::SpecialEpisodeProgress().episodeProgressInfo,
                                    [self](int32_t no, int32_t sub, bool chosen) {
                                        if (UISpecialEpisodeCoverFlowController* controller = self.Get())
                                            controller->SwitchEpisode(no, sub, chosen);
                                    });
}

// Hides or shows an existing window without creating one; before the first open it does nothing.
void UISpecialEpisodeCoverFlowController::SetActive(bool isActive) {
    if (UISpecialEpisodeSelectWindow* window = uiEpisodeSelectWindow.Get())
        window->gameObject()->SetActive(isActive);
}

void UISpecialEpisodeCoverFlowController::SwitchEpisode(int32_t episodeNo, int32_t episodeSubNo,
                                                        bool isUserSelected) {
    // Read before the type is overwritten, because the load callback needs it for the rollback. A
    // player coming from a career room whose load fails is thus counted as being in that career
    // room again.
    const EPISODE_TYPE previous = DataManager::CurrentEnteredEpisodeType();
    DataManager::SetCurrentEnteredEpisodeType(EPISODE_TYPE::SPECIAL);
    LobbyScene* lobby = LobbyScene::Find();
    if (!lobby)
        return;
    const int32_t code = VexaFramework::GlobalFunctions::GetEpisodeCode(episodeNo, episodeSubNo);
    engine::WeakRef<UISpecialEpisodeCoverFlowController> self(this);
    lobby->LoadRoom(EPISODE_TYPE::SPECIAL, episodeNo, episodeSubNo, isUserSelected,
                    [self, previous, code](bool loaded) {
                        if (!loaded) {
                            // The rollback, the blocker and the popup do not go through the
                            // controller, so they still happen if it was destroyed during the
                            // load. The select window is not closed on this path.
                            DataManager::SetCurrentEnteredEpisodeType(previous);
                            if (UILoadingBlocker::HasInstance())
                                UILoadingBlocker::Instance()->CloseLoadingBlocker();
                            if (auto* library = VexaFramework::Popup::PopupLibrary::Instance())
                                VexaFramework::Popup::PopupManager::Instance()->ShowPopup(
                                    library->PopUpConnectionLost, false);
                            return;
                        }
                        // Sent only after the room has loaded, so the server is not told of a
                        // switch that failed on the device. It does not depend on the controller
                        // being alive either.
                        NetworkMessageFunctions::Net_SwitchEpisode(code, EPISODE_TYPE::SPECIAL);
                        if (UISpecialEpisodeCoverFlowController* controller = self.Get())
                            controller->OnEpisodeLoadDone();
                    });
}

void UISpecialEpisodeCoverFlowController::OnEpisodeLoadDone() {
    if (LobbyScene* lobby = LobbyScene::Find())
        lobby->OnEpisodeLoadDone();
    // The lobby is notified first, then the window closes. The IsOpen check avoids a second close
    // when the window was already shut during the load.
    if (UISpecialEpisodeSelectWindow* window = uiEpisodeSelectWindow.Get(); window && window->IsOpen())
        window->OnClose();
}
