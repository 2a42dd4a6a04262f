#pragma once
// The lobby's start button decoration: the pointing arrow over it for a new player who has placed
// an item (level 15 or less), and the hard-level frame while the next level is a hard level,
// checked again when that level's record arrives from the server.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/events/Signal.h"

namespace engine {
class GameObject;
}

class UILobbyStartButton : public engine::Component {
public:
    void Start() override;

    void ShowStartButtonArrow();
    void HideStartButtonArrow();
    // The frame follows the cached record of the current level; without a record nothing changes.
    void CheckHardLevel();

    engine::WeakRef<engine::GameObject> fxArrow;
    engine::WeakRef<engine::GameObject> hardLevelFrame;

private:
    VexaFramework::Connection _levelDataArrived;
};
