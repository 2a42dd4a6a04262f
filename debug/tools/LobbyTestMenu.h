#pragma once
// The lobby's test buttons, in a debug build only: a "Test" button at the lobby's left edge opens
// the test menu, the way into the testers' screens: the auto-test lobby, the test lobby of level
// buttons, a refill of the lives (they live on the device), an interstitial shown on demand, and
// the room's layout written to the log for its authors.
// The menu is added to the lobby after the lobby has built itself; the lobby knows nothing of it.
#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class LobbyTestMenu : public engine::Component {
public:
    // Adds the button and the (hidden) menu to the current scene.
    static LobbyTestMenu* Build();

    void Open();
    void Close();
    bool isOpen() const;

    void OpenAutoTestLobby();
    void OpenTestLobby();
    void RefillLives();
    void ShowInterstitial();
    // The room shown, its layout written to the log (GetEpisodeObjectInfo); the lines' count.
    size_t LogRoomLayout();

private:
    void LogRoomLayoutAction() { LogRoomLayout(); }

    engine::WeakRef<engine::GameObject> _menu;
};
