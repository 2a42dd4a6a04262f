#pragma once
// The lobby scene's installer of the dependency-injection container: it declares no bindings of
// its own (the scene's scope binds the LobbyContext); Inject fills an object's injected members
// from the scene's container.
#include "engine/core/Component.h"

class LobbySceneInstaller : public engine::Component {
public:
    // The installer of the current scene, or null outside the lobby.
    static LobbySceneInstaller* Instance();
    // Fills the members of `target` when it takes injection (nothing otherwise).
    void Inject(engine::Component* target);
};
