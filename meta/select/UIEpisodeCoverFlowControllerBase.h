#pragma once
// What the career and special episode-select controllers do alike: the window made on first use
// under `windowParent` (or the controller's own object) and then only shown and hidden, filled
// with the records of the controller's kind on every opening, and the switch to a confirmed
// episode. A switch sets the entered kind, loads the room of that kind and is reported to the
// server once the room has loaded; a room that cannot load keeps the current room and kind,
// closes the loading blocker and shows the connection-lost popup. The window's close raises
// `CLOSE` on the controller.
#include <cstdint>
#include <string>
#include <vector>

#include "data/defines/EpisodeType.h"
#include "data/episodes/EpisodeProgressInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/events/Signal.h"
#include "framework/services/TLog.h"
#include "meta/lobby/LobbyContext.h"
#include "meta/select/UIEpisodeSelectWindow.h"

namespace engine {
class GameObject;
}
class UISlotItemSelectWindow;

class UIEpisodeCoverFlowControllerBase : public engine::Component {
public:
    // Raised when the episode window closes.
    VexaFramework::Signal<> CLOSE{this, "close"};

    void OpenEpisodeWindow();
    // Shows or hides the window, when one exists.
    void SetActive(bool isActive);
    void SwitchEpisode(int32_t episodeNo, int32_t episodeSubNo, bool isUserSelected);
    // Closes the window, when it is open, once the room has loaded.
    void OnEpisodeLoadDone();
    void EpisodeWindowClosed() { CLOSE.Emit(); }

    std::string prefEpisodeSelectWindow;
    engine::WeakRef<UIEpisodeSelectWindow> uiEpisodeSelectWindow;
    engine::WeakRef<engine::GameObject> windowParent;
    engine::WeakRef<UISlotItemSelectWindow> uiSlotItemSelectWindow;
    // The lobby this controller is part of, handed in by whoever sets it up.
    LobbyContextRef lobby;

protected:
    UIEpisodeCoverFlowControllerBase(const char* logTag, std::string windowTemplate)
        : prefEpisodeSelectWindow(std::move(windowTemplate)), myLog(logTag, true) {}

    // The episode kind the controller's window shows and switches to.
    virtual EPISODE_TYPE EpisodeType() const = 0;
    // Registers the engine template of the controller's window (idempotent).
    virtual void RegisterWindowTemplate() const = 0;
    // The progress records the window shows, one card each.
    virtual const std::vector<EpisodeProgressInfo>& ProgressRecords() const = 0;
    // The analytics (and log) of a shown window.
    virtual void ReportWindowOpened() = 0;

    VexaFramework::TLog myLog;
};
