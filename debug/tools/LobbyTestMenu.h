#pragma once
// The lobby's test buttons, in a debug build only: a "Test" button in the lobby's top-right
// corner, under the settings button, opens the test menu, the way into the testers' screens: the
// auto-test lobby, the test lobby of level buttons, a refill of the lives (they live on the
// device), an interstitial shown on demand, and the room's layout written to the log for its
// authors. The menu is added to the lobby after the lobby has built itself and stands below its
// popups; the lobby's side columns keep their buttons clear of the "Test" button, which stands
// clear of the episode select's close button too.
#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class LobbyTestMenu : public engine::Component {
public:
    // Above the lobby's screens and the room's cutscene (70, whose bars would cover it while the
    // auto-test run waits to tap it), below every popup (100), so that it covers none of them.
    static constexpr int SortingOrder = 90;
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
