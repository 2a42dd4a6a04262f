#pragma once
// The one way between the game's scenes: a behaviour on a persistent object of the first scene
// that steps a seven-state machine once per frame. A switch loads the next scene asynchronously,
// waits for the load, releases what the old scene left behind and settles in Run, where it waits
// for the next request. It also offers the full reset that takes the game back to the login
// scene (an unauthorised reply, a fatal server error, a change of account).
//
//   VexaFramework::SceneController::SwitchScene(EnumSceneNames::_2_Lobby);
//
// It lives in data/ rather than framework/ because the scene names and the data reset steps of
// the full reset (the player's record, the asset bundles) live here.
//
// A scene that cannot be loaded (no scene of that name, or its builder threw) is reported as an
// error and the controller goes back to the login scene instead of waiting in Load for ever; a
// login scene that cannot be loaded is reported and left as it is.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/defines/EnumSceneNames.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "framework/services/TLog.h"

namespace VexaFramework {

class SceneController : public engine::Component {
public:
    enum class SceneState : int32_t {
        Reset = 0,
        Preload = 1,
        Load = 2,
        Unload = 3,
        Postload = 4,
        Ready = 5,
        Run = 6,
        Count = 7,
    };
    using OnFinishToLoad = std::function<void(float)>;
    using UpdateDelegate = void (SceneController::*)();

    // Requests a switch, started at the controller's next frame. Dropped when there is no
    // controller, while a switch runs, or when `target` is the current scene.
    static void SwitchScene(EnumSceneNames target, OnFinishToLoad callback = nullptr, bool activation = true);
    static EnumSceneNames ThisSceneName();
    static bool IsActivated();
    static bool IsSwitching();
    // Lets a load requested with activation false build its scene.
    static void ActivateScene();
    // Bundles, popups, back-key actions and the player's record go; every persistent object but
    // the first scene's own ("DoNotDestroyObjects_Init...") is destroyed; then the login scene.
    static void ResetAndRestartGame();

    static SceneController* mainController() { return _mainController.Get(); }
    // Makes the persistent object of the controller (named for the first scene, so that a reset
    // keeps it) in the current world and gives the controller.
    static SceneController* Create();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    SceneState sceneState() const { return _sceneState; }
    // The text of the last load failure, empty when none.
    const std::string& lastLoadError() const { return _lastLoadError; }

    EnumSceneNames prevSceneName = EnumSceneNames::_0_Init;
    EnumSceneNames currentSceneName = EnumSceneNames::_0_Init;
    EnumSceneNames nextSceneName = EnumSceneNames::_0_Init;
    bool bSceneActivation = true;
    bool isSwitching = false;

private:
    void UpdateReset();
    void UpdatePreload();
    void UpdateLoad();
    void UpdateUnload();
    void UpdatePostload();
    void UpdateReady();
    void UpdateRun();
    void FailLoad(const std::string& why);
    // The data steps of the reset: the player's record and its cache file, the entered episode kind.
    static void ResetDataForRestart();

    // The one controller; a WeakRef, so that it reads as none once its object is gone.
    static inline engine::WeakRef<SceneController> _mainController;
    // The progress callback of the switch that passed one; the game's own switches pass none.
    OnFinishToLoad onFinishToLoad;
    std::shared_ptr<engine::AsyncOperation> sceneLoadTask;
    bool resourceUnloadTask = false;
    SceneState _sceneState = SceneState::Ready;
    std::array<UpdateDelegate, static_cast<size_t>(SceneState::Count)> updateDelegates{};
    TLog myLog{"SceneController", true};
    std::string _lastLoadError;
};

}  // namespace VexaFramework
