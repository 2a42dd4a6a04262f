/*
 * Drives scene switches with a state machine that runs one handler per frame, picked from a table
 * of member pointers by the current state. A request only records the target name and marks a
 * switch as running; the Run handler notices that the two names differ and starts the walk through
 * loading, unloading and settling. Load errors, whether thrown at once or found in the finished
 * task, meet in one failure routine that picks the next state. The full reset clears shared
 * managers and persistent objects first, then uses the same request path.
 */
#include "data/scenes/SceneController.h"

#include <exception>
#include <vector>

#include "data/bundles/AssetBundleDataManager.h"
#include "engine/core/GameObject.h"
#include "framework/popups/BackButtonHandler.h"
#include "framework/popups/PopupManager.h"
#include "framework/services/DoNotDestroyObjects.h"

namespace VexaFramework {

namespace {
// Objects whose name starts with this survive the full reset, so the controller's holder must keep
// a name that does.
constexpr const char* kInitPersistentPrefix = "DoNotDestroyObjects_Init";
}

SceneController* SceneController::Create() {
    engine::GameObject* holder = engine::GameObject::Create("DoNotDestroyObjects_Init_SceneController");
    holder->AddComponent<DoNotDestroyObjects>();
    return holder->AddComponent<SceneController>();
}

void SceneController::Awake() {
    bSceneActivation = true;
    isSwitching = false;
    _mainController = this;
    // The order must match the values of SceneState, since Update indexes this table with the
    // state: Reset is 0, Run is 6.
    updateDelegates = {&SceneController::UpdateReset,    &SceneController::UpdatePreload,
                       &SceneController::UpdateLoad,     &SceneController::UpdateUnload,
                       &SceneController::UpdatePostload, &SceneController::UpdateReady,
                       &SceneController::UpdateRun};
    currentSceneName = EnumSceneNames::_0_Init;
    nextSceneName = EnumSceneNames::_0_Init;
    // With both names equal, the first update passes from Ready to Run and the machine then idles.
    _sceneState = SceneState::Ready;
    // The logger is quiet, but made enabled: making a disabled one would switch off the shared
    // log for everybody, and a failed load must still be reported.
    myLog.isLogEnabled = false;
}

void SceneController::OnDestroy() {
    updateDelegates = {};
    // A newer controller may have taken the reference in its own Awake; only the current one
    // clears it.
    if (_mainController.Get() == this)
        _mainController.Reset();
}

void SceneController::Update() {
    const auto index = static_cast<size_t>(_sceneState);
    // OnDestroy leaves null entries in the table, so a late update does nothing.
    if (index < updateDelegates.size() && updateDelegates[index])
        (this->*updateDelegates[index])();
}

void SceneController::SwitchScene(EnumSceneNames target, OnFinishToLoad callback, bool activation) {
    SceneController* controller = _mainController.Get();
    if (!controller || controller->isSwitching || controller->currentSceneName == target)
        return;
    controller->isSwitching = true;
    controller->bSceneActivation = activation;
    controller->nextSceneName = target;
    if (callback)
        controller->onFinishToLoad = std::move(callback);
}

EnumSceneNames SceneController::ThisSceneName() {
    SceneController* controller = _mainController.Get();
    return controller ? controller->currentSceneName : EnumSceneNames::_0_Init;
}

bool SceneController::IsActivated() {
    return _mainController.Get() != nullptr;
}

bool SceneController::IsSwitching() {
    SceneController* controller = _mainController.Get();
    return controller && controller->isSwitching;
}

// Works only once Preload has made the task; an earlier call has no effect, as the stored
// activation flag is not changed.
void SceneController::ActivateScene() {
    SceneController* controller = _mainController.Get();
    if (controller && controller->sceneLoadTask)
        controller->sceneLoadTask->allowSceneActivation = true;
}

void SceneController::UpdateReset() {
    // FailLoad returns to this scene if the login scene fails too. From here on ThisSceneName
    // already reports the target, before it has loaded.
    prevSceneName = currentSceneName;
    currentSceneName = nextSceneName;
    _sceneState = SceneState::Preload;
}

void SceneController::UpdatePreload() {
    sceneLoadTask.reset();
    const std::string name = ToSceneName(nextSceneName);
    if (!engine::World::HasScene(name)) {
        FailLoad("no scene is registered as \"" + name + "\"");
        return;
    }
    try {
        sceneLoadTask = gameObject()->world()->LoadSceneAsync(name);
    } catch (const std::exception& e) {
        FailLoad(e.what());
        return;
    }
    sceneLoadTask->allowSceneActivation = bSceneActivation;
    _sceneState = SceneState::Load;
}

void SceneController::UpdateLoad() {
    if (!sceneLoadTask)
        return;
    // Runs each frame of the load, including the last one, before the task's error is looked at.
    if (onFinishToLoad)
        onFinishToLoad(sceneLoadTask->progress);
    if (!sceneLoadTask->isDone)
        return;
    if (!sceneLoadTask->error.empty()) {
        FailLoad(sceneLoadTask->error);
        return;
    }
    _sceneState = SceneState::Unload;
}

void SceneController::UpdateUnload() {
    // The engine frees a scene's objects as it unloads it; the release of unused assets is one
    // frame's task here, so the switch keeps its frame count.
    if (!resourceUnloadTask) {
        // The first pass sets the flag and waits; the second clears it and moves on, so this state
        // lasts two frames.
        resourceUnloadTask = true;
        return;
    }
    resourceUnloadTask = false;
    _sceneState = SceneState::Postload;
}

void SceneController::UpdatePostload() {
    currentSceneName = nextSceneName;
    _sceneState = SceneState::Ready;
}

void SceneController::UpdateReady() {
    // New requests are accepted from here; Run picks them up on a later frame.
    isSwitching = false;
    _sceneState = SceneState::Run;
}

void SceneController::UpdateRun() {
    if (currentSceneName != nextSceneName)
        _sceneState = SceneState::Reset;
}

void SceneController::FailLoad(const std::string& why) {
    const EnumSceneNames failed = nextSceneName;
    _lastLoadError = why;
    myLog.LogError("the scene " + ToSceneName(failed) + " could not be loaded: " + why);
    sceneLoadTask.reset();
    if (failed == EnumSceneNames::_1_Login || failed == EnumSceneNames::_0_Init) {
        // Nowhere safer to go: stay where the game is, without a switch in progress.
        currentSceneName = prevSceneName;
        // Both names must agree again, or UpdateRun would start the failed switch once more.
        nextSceneName = prevSceneName;
        isSwitching = false;
        _sceneState = SceneState::Run;
        return;
    }
    // Back to the login scene: the switch goes on as one to the login scene.
    nextSceneName = EnumSceneNames::_1_Login;
    // Entering at Preload skips Reset, so prevSceneName still names the scene the switch left.
    currentSceneName = EnumSceneNames::_1_Login;
    _sceneState = SceneState::Preload;
}

void SceneController::ResetDataForRestart() {}

void SceneController::ResetAndRestartGame() {
    if (auto* bundles = AssetBundleManager::AssetBundleDataManager::Instance())
        bundles->ClearAll();
    Popup::PopupManager::Instance()->ClearAll();
    if (auto* back = BackButtonHandler::Instance())
        back->RemoveAllEvents();
    ResetDataForRestart();

    engine::World& world = engine::World::Current();
    // Collected first, so that nothing is destroyed while the markers are being walked.
    std::vector<engine::GameObject*> doomed;
    for (DoNotDestroyObjects* marker : world.FindObjectsOfType<DoNotDestroyObjects>(true)) {
        engine::GameObject* obj = marker->gameObject();
        // rfind from position 0 tests only the start of the name.
        if (obj->name().rfind(kInitPersistentPrefix, 0) == 0)
            continue;
        doomed.push_back(obj);
    }
    for (engine::GameObject* obj : doomed) {
        SharedLog::Error(obj->name());
        world.DestroyImmediate(obj);
    }
    SwitchScene(EnumSceneNames::_1_Login);
}

}  // namespace VexaFramework
