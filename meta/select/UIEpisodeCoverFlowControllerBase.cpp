/*
 * Drives one episode-select window from opening to a finished room switch. Opening creates the
 * window if needed, then hands it the records and a callback that leads to SwitchEpisode. That
 * starts a room load whose result arrives in a second callback, which either restores the previous
 * episode kind or reports the switch and closes the window. The callbacks hold weak references,
 * since the controller may be gone when they run.
 */
#include "meta/select/UIEpisodeCoverFlowControllerBase.h"

#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/popups/BackButtonHandler.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/popups/UILoadingBlocker.h"
#include "framework/util/GlobalFunctions.h"
#include "meta/lobby/LobbyScene.h"
#include "net/NetworkMessageFunctions.h"

using VexaFramework::Network::NetworkMessageFunctions;

void UIEpisodeCoverFlowControllerBase::OpenEpisodeWindow() {
    lobby->services.backKey().ExecuteAll();
    if (!uiEpisodeSelectWindow.Get()) {
        // The template must be registered before Instantiate, which looks it up by the name in
        // prefEpisodeSelectWindow.
        RegisterWindowTemplate();
        engine::Transform* parent = windowParent.Get() ? &windowParent.Get()->transform() : transform();
        engine::GameObject* made = engine::World::Current().Instantiate(prefEpisodeSelectWindow, parent);
        UIEpisodeSelectWindow* window = made ? made->GetComponent<UIEpisodeSelectWindow>() : nullptr;
        if (!window) {
            myLog.LogError("no episode select window from " + prefEpisodeSelectWindow);
            return;
        }
        window->lobby.Set(lobby.share());
        window->Init();
        engine::WeakRef<UIEpisodeCoverFlowControllerBase> self(this);
        window->onCloseNotify = [self] {
            if (UIEpisodeCoverFlowControllerBase* controller = self.Get())
                controller->EpisodeWindowClosed();
        };
        // Stored only after the setup has succeeded, so an attempt that found no window component
        // is repeated on the next opening.
        uiEpisodeSelectWindow = window;
    }
    UIEpisodeSelectWindow* window = uiEpisodeSelectWindow.Get();
    window->gameObject()->SetActive(true);
    ReportWindowOpened();
    engine::WeakRef<UIEpisodeCoverFlowControllerBase> self(this);
    // The records are fetched on every opening, so a reused window shows progress made since it
    // was last open.
    window->OpenEpisodeSelectWindow(ProgressRecords(), [self](int32_t no, int32_t sub, bool chosen) {
        if (UIEpisodeCoverFlowControllerBase* controller = self.Get())
            controller->SwitchEpisode(no, sub, chosen);
    });
}

void UIEpisodeCoverFlowControllerBase::SetActive(bool isActive) {
    if (UIEpisodeSelectWindow* window = uiEpisodeSelectWindow.Get())
        window->gameObject()->SetActive(isActive);
}

void UIEpisodeCoverFlowControllerBase::SwitchEpisode(int32_t episodeNo, int32_t episodeSubNo,
                                                     bool isUserSelected) {
    const EPISODE_TYPE type = EpisodeType();
    const EPISODE_TYPE previous = DataManager::CurrentEnteredEpisodeType();
    // The kind is set before LoadRoom starts, and the old one is kept in `previous` so that a
    // failed load can put it back.
    DataManager::SetCurrentEnteredEpisodeType(type);
    LobbyScene* scene = lobby->scene.Get();
    if (!scene)
        return;
    const int32_t code = VexaFramework::GlobalFunctions::GetEpisodeCode(episodeNo, episodeSubNo);
    engine::WeakRef<UIEpisodeCoverFlowControllerBase> self(this);
    // Kinds and code are captured by value. The rollback, the popup and the server report
    // therefore work without the controller, and only the last step needs it alive.
    scene->LoadRoom(type, episodeNo, episodeSubNo, isUserSelected, [self, type, previous, code](bool loaded) {
        if (!loaded) {
            DataManager::SetCurrentEnteredEpisodeType(previous);
            if (UILoadingBlocker::HasInstance())
                UILoadingBlocker::Instance()->CloseLoadingBlocker();
            if (auto* library = VexaFramework::Popup::PopupLibrary::Instance())
                VexaFramework::Popup::PopupManager::Instance()->ShowPopup(library->PopUpConnectionLost,
                                                                          false);
            return;
        }
        NetworkMessageFunctions::Net_SwitchEpisode(code, type);
        if (UIEpisodeCoverFlowControllerBase* controller = self.Get())
            controller->OnEpisodeLoadDone();
    });
}

void UIEpisodeCoverFlowControllerBase::OnEpisodeLoadDone() {
    if (LobbyScene* scene = lobby->scene.Get())
        scene->OnEpisodeLoadDone();
    // The scene is told first, then the window closes. A window that is not open is left alone, so
    // OnClose does not run for it a second time.
    if (UIEpisodeSelectWindow* window = uiEpisodeSelectWindow.Get(); window && window->IsOpen())
        window->OnClose();
}
