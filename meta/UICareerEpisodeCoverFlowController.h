#pragma once
// Opens the career episode-select window (made on first use under `windowParent`) and switches
// the room to a confirmed episode. A switch is reported to the server once the room has loaded;
// a room that cannot load (its bundle did not come) keeps the current room and episode kind,
// closes the loading blocker and shows the connection-lost popup.
#include <cstdint>
#include <string>

#include "engine/Object.h"
#include "framework/EventDispatcher.h"
#include "meta/UIEpisodeSelectWindow.h"

namespace engine {
class GameObject;
}
class UISlotItemSelectWindow;

class UICareerEpisodeCoverFlowController : public EventDispatcher {
public:
    void OpenEpisodeWindow();
    void SetActive(bool isActive);
    void SwitchEpisode(int32_t episodeNo, int32_t episodeSubNo, bool isUserSelected);
    void OnEpisodeLoadDone();
    void EpisodeWindowClosed() { DispatchEvent(CLOSE); }

    std::string prefEpisodeSelectWindow = UIEpisodeSelectWindow::Template;
    engine::WeakRef<UIEpisodeSelectWindow> uiEpisodeSelectWindow;
    engine::WeakRef<engine::GameObject> windowParent;
    engine::WeakRef<UISlotItemSelectWindow> uiSlotItemSelectWindow;
};
