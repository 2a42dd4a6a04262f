#pragma once
// The lobby (`_2_Lobby`) until the meta game comes: the player's level, coins, jewels and lives,
// and a button that starts the current level on the board; the board scene comes back here after
// the level's result.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Text;
}

class PlainLobbyScene : public engine::Component {
public:
    // Registers the scene under its game name.
    static void Register();
    // Builds the scene's objects in the current world.
    static PlainLobbyScene* Build();

    void Start() override;
    void Refresh();
    // Starts the player's current level: its record from the level cache into the cross-scene
    // level store, then the board scene. False (with the message shown) when there is no record.
    bool OnPlayButtonClick();

    const std::string& statusText() const { return _status; }

    engine::WeakRef<engine::Text> levelText;
    engine::WeakRef<engine::Text> coinText;
    engine::WeakRef<engine::Text> jewelText;
    engine::WeakRef<engine::Text> lifeText;
    engine::WeakRef<engine::Text> messageText;
    engine::WeakRef<engine::GameObject> playButton;

private:
    std::string _status;
};
