/*
 * Collects the controllers found on the scene's objects into lookup tables when the object wakes,
 * then passes level start, level finish, frame updates and turn steps on to them. Registration has
 * to come first, since the other calls only walk or search what it filled. A step controller
 * usually ends its work by asking for the next step here, at once or through a short timer.
 */
#include "board/turn/LogicDispatcher.h"

#include "board/model/BlockFactory.h"
#include "board/model/IBoardContext.h"
#include "board/model/ILevelPlay.h"
#include "engine/core/Time.h"
#include "engine/reactive/Observable.h"

void LogicDispatcher::Awake() {
    _instance = this;
    Register();
    // Init waits until the registry is complete, so a controller may look up another one here
    // whatever their order in the list.
    for (IController* c : controllerOrder) c->Init();
    engine::Time::set_fixedDeltaTime(BOARD_FIXED_STEP);
}

void LogicDispatcher::Register() {
    if (!context)
        IBoardContext::MissingOptional("board scene for the controllers of a dispatcher made on its own",
                                       _reportedNoScene);
    // Three walks over the list, as the registry is filled: controllers by type, then the step
    // controllers, then the per-frame ones.
    for (engine::GameObject* go : refControllers) {
        if (!go)
            continue;
        auto* c = go->GetComponent<IController>();
        if (!c)
            continue;
        // Dereferencing c makes typeid give the object's dynamic class, not IController. The
        // static_cast in getController relies on this key.
        std::type_index type(typeid(*c));
        if (!allControllersByType.emplace(type, c).second)
            throw LogicError(std::string("GameManager: a second controller of type ") + type.name());
        c->context = context;
        controllerOrder.push_back(c);
    }
    for (engine::GameObject* go : refControllers) {
        if (!go)
            continue;
        auto* f = go->GetComponent<IFlowController>();
        if (!f)
            continue;
        if (!flowControllers.emplace(static_cast<int32_t>(f->logicSequence()), f).second)
            throw LogicError(std::string("GameManager: a second controller for step ") +
                             ToString(f->logicSequence()));
    }
    for (engine::GameObject* go : refControllers) {
        if (!go)
            continue;
        if (auto* u = go->GetComponent<IUpdateController>())
            updateControllers.push_back(u);
    }
}

void LogicDispatcher::executeLogic(LOGIC_SEQUENCE seq, const ObserverData& flowData, bool needDelay) {
    if (!needDelay) {
        ExecuteController(seq, flowData);
        return;
    }
    // The timer's lambda holds its own copy of flowData, because the caller's reference may be
    // gone when it fires.
    ++pendingDelayed;
    engine::Observable::Timer(LOGIC_DELAY)
        .Subscribe([this, seq, flowData] {
            // Lowered before the step runs, so a step that reads pendingDelayedSteps does not
            // count itself.
            --pendingDelayed;
            ExecuteController(seq, flowData);
        })
        .AddTo(this);
}

void LogicDispatcher::ExecuteController(LOGIC_SEQUENCE seq, const ObserverData& flowData) {
    auto it = flowControllers.find(static_cast<int32_t>(seq));
    if (it != flowControllers.end()) {
        it->second->execute(flowData);
        return;
    }
    const CURRENT_LEVEL_RESULT result =
        levelPlay ? levelPlay->currentResult() : CURRENT_LEVEL_RESULT::DEFAULT;
    myLog.LogError(std::string("레벨 상태:") + ToString(result));
    throw LogicError(std::string("로직 에러: ") + ToString(seq) + "이 로직 리스트에 없습니다.");
}

void LogicDispatcher::StartControllers() {
    IsLevelFinish = false;
    // The factory starts before the controllers and finishes after them, so it is started whenever
    // a controller's LevelStart or LevelFinish runs.
    if (BlockFactory* factory = context ? context->blockFactory() : nullptr)
        factory->LevelStart();
    for (IController* c : controllerOrder) c->LevelStart();
}

void LogicDispatcher::LevelFinish() {
    for (IController* c : controllerOrder) c->LevelFinish();
    if (BlockFactory* factory = context ? context->blockFactory() : nullptr)
        factory->LevelFinish();
    IsLevelFinish = true;
}

void LogicDispatcher::Update() {
    for (IUpdateController* u : updateControllers) u->OnUpdate();
}

void LogicDispatcher::OnDestroy() {
    // A newer dispatcher may have replaced this one in Awake; its registration must survive the
    // older one's destruction.
    if (_instance.Get() == this)
        _instance.Reset();
}
