#include "meta/lobby/LobbySceneInstaller.h"

#include "engine/core/DiContainer.h"
#include "engine/core/SceneScope.h"
#include "engine/core/World.h"

LobbySceneInstaller* LobbySceneInstaller::Instance() {
    return engine::World::Current().FindObjectOfType<LobbySceneInstaller>();
}

void LobbySceneInstaller::Inject(engine::Component* target) {
    // Any component may take the lobby's services by adding the engine's injection interface to
    // its own base: only a cast finds it on a component handed over as a component.
    auto* injectable = dynamic_cast<engine::IInjectable*>(target);
    if (!injectable)
        return;
    if (engine::SceneScope* scope = engine::SceneScope::Current())
        scope->container().Inject(*injectable);
    else
        engine::SceneScope::Project().Inject(*injectable);
}
