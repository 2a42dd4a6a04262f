#include "data/scenes/InitScene.h"

#include "data/DataManager.h"
#include "data/bundles/LocalizationText.h"
#include "data/defines/DefineValues.h"
#include "data/scenes/SceneController.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "platform/ScreenSettings.h"
#include "platform/SdkServices.h"

InitScene* InitScene::Build(std::shared_ptr<const LoginEnvironment> environment) {
    if (!VexaFramework::SceneController::IsActivated())
        VexaFramework::SceneController::Create();
    engine::GameObject* holder = engine::GameObject::Create("InitScene");
    auto* scene = holder->AddComponent<InitScene>();
    scene->_env = std::move(environment);
    // Awake ran before the environment was set: the version is set here, before any request.
    DefineValues::SetApplicationVersion(scene->_env->applicationVersion);
    return scene;
}

void InitScene::Awake() {
    engine::World& world = *gameObject()->world();
    world.GetService<platform::ScreenSettings>()->SetKeepScreenAwake(true);
    world.GetService<platform::ScreenSettings>()->SetTargetFrameRate(60);
    DataManager::Instance()->Init();
    LocalizationText::Init();
    // The outside SDKs start here; their providers come from the services layer.
    world.GetService<platform::SdkServices>();
}

void InitScene::Start() {
    if (_env && _env->onFirstSceneStart)
        _env->onFirstSceneStart();
    VexaFramework::SceneController::SwitchScene(EnumSceneNames::_1_Login);
}
