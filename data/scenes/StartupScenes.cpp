/*
 * Ties the first two scene names to their builders; this must run before a switch, because the
 * controller rejects unregistered names.
 */
#include "data/scenes/StartupScenes.h"

#include "data/defines/EnumSceneNames.h"
#include "data/scenes/InitScene.h"
#include "data/scenes/LoginScene.h"
#include "engine/core/World.h"

void StartupScenes::Register(std::shared_ptr<const LoginEnvironment> environment) {
    // Each builder holds its own shared pointer, keeping the environment alive.
    engine::World::RegisterScene(ToSceneName(EnumSceneNames::_0_Init),
                                 [environment](engine::World&) { InitScene::Build(environment); });
    engine::World::RegisterScene(ToSceneName(EnumSceneNames::_1_Login),
                                 [environment](engine::World&) { LoginScene::Build(environment); });
}
