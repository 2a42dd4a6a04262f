#pragma once
// The level controller of the board scene: the registry of the level's controllers (by their
// exact type), the table of turn-step controllers (by LOGIC_SEQUENCE) and the per-frame list.
// Every board controller reaches the others through it, and every turn step runs through
// executeLogic: at once inside the call, or from a 20 ms timer bound to this component.
//
//   auto* go = engine::GameObject::Create("GameManager");
//   go->SetActive(false);
//   auto* gm = go->AddComponent<GameManager>();
//   gm->refControllers = {matchingObject, dropObject, ...};
//   go->SetActive(true);                 // registers the controllers and calls their Init
//   GameManager::Instance()->executeLogic(LOGIC_SEQUENCE::DROP, {}, false);
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"
#include "framework/ObserverData.h"
#include "framework/TLog.h"
#include "level/IController.h"
#include "level/IFlowController.h"
#include "level/IUpdateController.h"

enum class IN_GAME_STATE : int32_t { STARTING = 0, PLAYING = 1, ENDING = 2 };

// Raised when a turn step has no controller, or a registration breaks the registry's rules.
class LogicError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class GameManager : public engine::Component {
public:
    static constexpr float LOGIC_DELAY = 0.02f;  // the delay of executeLogic with needDelay
    static constexpr float BOARD_FIXED_STEP = 0.0167f;
    // The first drop waits this share of the appear effect's nominal duration.
    static constexpr float APPEAR_WAIT_FACTOR = 1.05f;
    // From the unlocking of the board to the placing of the start boosters.
    static constexpr float START_BOOSTER_DELAY = 0.5f;

    static GameManager* Instance() { return _instance.Get(); }
    static GameManager* ME() { return _instance.Get(); }

    // Set in the scene before the object wakes: the objects carrying the level's controllers.
    std::vector<engine::GameObject*> refControllers;

    IN_GAME_STATE currentState = IN_GAME_STATE::STARTING;
    bool IsLevelFinish = false;

    // Runs the step on the controller registered for it: at once (the step has run when this
    // returns) or, with needDelay, 20 ms later from a timer that dies with this component.
    void executeLogic(LOGIC_SEQUENCE seq, const ObserverData& flowData, bool needDelay);
    // Runs the step at once; a step with no controller logs the level result and throws.
    void ExecuteController(LOGIC_SEQUENCE seq, const ObserverData& flowData);

    // The registered controller whose exact type is T; throws std::out_of_range when none is.
    template <class T>
    T* getController() const {
        auto it = allControllersByType.find(std::type_index(typeid(T)));
        if (it == allControllersByType.end())
            throw std::out_of_range(std::string("GameManager::getController: no controller ") +
                                    typeid(T).name());
        return dynamic_cast<T*>(it->second);
    }
    // The same, giving none instead of throwing.
    template <class T>
    T* findController() const {
        auto it = allControllersByType.find(std::type_index(typeid(T)));
        return it == allControllersByType.end() ? nullptr : dynamic_cast<T*>(it->second);
    }

    // Level start and finish as the board sees them: the block factory's LevelStart, then
    // LevelStart on every controller in registration order; at the end LevelFinish on every
    // controller and on the factory, then IsLevelFinish.
    void StartControllers();
    void LevelFinish();
    // The board's appearing at level start: plays the appear effect of the board root, places the
    // bring-down water effect when the effect reports "complete", and starts the first drop
    // (CheckEmptySlotAndDrop) Duration() x 1.05 s after the effect began, from a timer bound to
    // this component. A board without the effect starts the first drop at once.
    void PlayBoardAppear();
    // After the board has appeared: unlocks every cell that is not sleeping. With start boosters
    // chosen, 0.5 s later it waits for both the first turn completion and "startItemComplete" and
    // has the boosters placed (StartItemController::Run); otherwise it waits for the first turn
    // completion and runs the drop step directly so that the board fills. Either way the tutorial
    // check follows. Runs once per level start: a later call (the appear's timer after a caller
    // that started the fill itself) does nothing.
    void CheckEmptySlotAndDrop();
    // The tutorial check; at its end the board is combed for ready-made matches, the level is
    // playing and touches are accepted.
    void CheckTutorial();

    const std::vector<IController*>& controllersInOrder() const { return controllerOrder; }
    size_t pendingDelayedSteps() const { return pendingDelayed; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    std::unordered_map<std::type_index, IController*> allControllersByType;
    std::vector<IUpdateController*> updateControllers;
    std::unordered_map<int32_t, IFlowController*> flowControllers;

private:
    void Register();
    void OnBoardAppeared(const std::string& type);
    void OnFirstTurnComplete(const std::string& type);
    void PlaceStartBoosters();
    void OnBoosterTurnComplete(const std::string& type);
    void OnStartItemComplete(const std::string& type);
    void CountStartCompletion();
    void OnTutorialEnd();

    static inline engine::WeakRef<GameManager> _instance;
    std::vector<IController*> controllerOrder;
    size_t pendingDelayed = 0;
    bool _firstDropStarted = false;
    // With start boosters: the first turn completion and the boosters' completion, both awaited.
    int32_t _startCompletions = 0;
    static constexpr int32_t START_COMPLETIONS_NEEDED = 2;
    VexaFramework::TLog myLog{"GameManager"};
};
