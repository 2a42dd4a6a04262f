/*
 * Ties the init and login scene names to their builders. Each builder lambda holds its own shared
 * pointer, so the environment outlives this call until the scenes are built.
 */
#include "data/StartupScenes.h"

#include "data/EnumSceneNames.h"
#include "data/InitScene.h"
#include "data/LoginScene.h"
#include "engine/World.h"

void StartupScenes::Register(std::shared_ptr<const LoginEnvironment> environment) {
    engine::World::RegisterScene(ToSceneName(EnumSceneNames::_0_Init),
                                 [environment](engine::World&) { InitScene::Build(environment); });
    engine::World::RegisterScene(ToSceneName(EnumSceneNames::_1_Login),
                                 [environment](engine::World&) { LoginScene::Build(environment); });
}
