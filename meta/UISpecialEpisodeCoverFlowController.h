#pragma once
// Opens the special episode-select window (made on first use under `windowParent`) and switches
// the room to a confirmed special episode, reported with the special kind once it has loaded. A
// room that cannot load keeps the current one and shows the connection-lost popup.
#include <cstdint>
#include <string>

#include "engine/Object.h"
#include "framework/EventDispatcher.h"
#include "meta/UISpecialEpisodeSelectWindow.h"

namespace engine {
class GameObject;
}
class UISlotItemSelectWindow;

class UISpecialEpisodeCoverFlowController : public EventDispatcher {
public:
    void OpenEpisodeWindow();
    void SetActive(bool isActive);
    void EpisodeWindowClosed() { DispatchEvent(CLOSE); }
    void SwitchEpisode(int32_t episodeNo, int32_t episodeSubNo, bool isUserSelected);
    void OnEpisodeLoadDone();

    std::string prefEpisodeSelectWindow = UISpecialEpisodeSelectWindow::Template;
    engine::WeakRef<UISpecialEpisodeSelectWindow> uiEpisodeSelectWindow;
    engine::WeakRef<UISlotItemSelectWindow> uiSlotItemSelectWindow;
    engine::WeakRef<engine::GameObject> windowParent;
};
