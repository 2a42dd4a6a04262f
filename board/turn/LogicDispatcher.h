#pragma once
// The registry of the level's controllers (by their exact type), the table of turn-step
// controllers (by LOGIC_SEQUENCE) and the per-frame list, and the dispatch of the turn steps:
// the part of the level controller that the board's own controllers call. Level play's
// GameManager is one (it adds the level start and finish), and it gives the board its level
// through `Level()`.
//
//   auto* go = engine::GameObject::Create("GameManager");
//   go->SetActive(false);
//   auto* gm = go->AddComponent<GameManager>();
//   gm->refControllers = {matchingObject, dropObject, ...};
//   go->SetActive(true);                 // registers the controllers and calls their Init
//   context->dispatcher()->executeLogic(LOGIC_SEQUENCE::DROP, {}, false);   // from a controller
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "board/turn/BoardSignals.h"
#include "board/turn/IController.h"
#include "board/turn/IFlowController.h"
#include "board/turn/IUpdateController.h"
#include "board/turn/LogicError.h"
#include "engine/core/GameObject.h"
#include "framework/events/ObserverData.h"
#include "framework/services/TLog.h"

class IBoardContext;
class ILevelPlay;

class LogicDispatcher : public engine::Component {
public:
    static constexpr float LOGIC_DELAY = 0.02f;  // the delay of executeLogic with needDelay
    static constexpr float BOARD_FIXED_STEP = 0.0167f;

    // The dispatcher of the running board scene (the newest one made), or null once it is gone.
    static LogicDispatcher* Instance() { return _instance.Get(); }
    // The level the running board scene plays, or null without one.
    static ILevelPlay* Level() {
        LogicDispatcher* d = Instance();
        return d ? d->levelPlay : nullptr;
    }

    // The scene's events that belong to no single piece; null without a board scene.
    static BoardSignals* Signals() {
        LogicDispatcher* d = Instance();
        return d ? &d->signals : nullptr;
    }

    // Set in the scene before the object wakes: the objects carrying the level's controllers.
    std::vector<engine::GameObject*> refControllers;
    // The level the board reads and tells; set by level play.
    ILevelPlay* levelPlay = nullptr;
    // The board scene's services; set in the scene before the object wakes, and handed to every
    // controller as it is registered (null outside a board scene).
    IBoardContext* context = nullptr;

    BoardSignals signals;

    // True once LevelFinish ran, until the next StartControllers.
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
        // Registered under the exact type of the controller: the key proves the class.
        return static_cast<T*>(it->second);
    }
    // The same, giving none instead of throwing.
    template <class T>
    T* findController() const {
        auto it = allControllersByType.find(std::type_index(typeid(T)));
        return it == allControllersByType.end() ? nullptr : static_cast<T*>(it->second);
    }

    // The block factory's LevelStart, then LevelStart on every controller in registration order;
    // at the end LevelFinish on every controller and on the factory, then IsLevelFinish.
    void StartControllers();
    void LevelFinish();

    const std::vector<IController*>& controllersInOrder() const { return controllerOrder; }
    size_t pendingDelayedSteps() const { return pendingDelayed; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    std::unordered_map<std::type_index, IController*> allControllersByType;
    std::vector<IUpdateController*> updateControllers;
    std::unordered_map<int32_t, IFlowController*> flowControllers;

protected:
    VexaFramework::TLog myLog{"GameManager"};

private:
    void Register();

    static inline engine::WeakRef<LogicDispatcher> _instance;
    std::vector<IController*> controllerOrder;
    size_t pendingDelayed = 0;
    bool _reportedNoScene = false;
};
