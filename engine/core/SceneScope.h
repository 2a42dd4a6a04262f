#pragma once
// The dependency-injection scope of a scene: a component whose container lives and dies with
// its object (put it on an object of the scene, and the scope ends when the scene unloads). Its
// container's parent is the game's container, Project(), which lasts the whole run.
//
//   auto* scope = GameObject::Create("LobbyScope")->AddComponent<SceneScope>();
//   scope->container().BindInstance<UISlotItemSelectWindow>(window);
//   SceneScope::Current()->container().Inject(*popup);
#include "engine/core/Component.h"
#include "engine/core/DiContainer.h"

namespace engine {

class SceneScope : public Component {
public:
    SceneScope();
    ~SceneScope() override;

    DiContainer& container() { return container_; }

    // The scope made last that is still alive; nullptr when none.
    static SceneScope* Current();
    // The container for the whole run, parent of every scene's.
    static DiContainer& Project();

    void OnDestroy() override;

private:
    DiContainer container_;
};

}  // namespace engine
