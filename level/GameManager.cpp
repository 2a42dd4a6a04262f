/*
 * Registers the scene's controllers, routes turn steps to them and leads the board from its
 * appearance to the first touch. The opening is a chain of timers and one-shot listeners: the
 * appear effect, the unlocking and first drop or the start boosters, the tutorial check, and last
 * the playing state. Both branches, with and without boosters, meet in CheckTutorial.
 * StartControllers resets the flags this chain relies on, so it has to run before the opening of
 * each level.
 */
#include "level/GameManager.h"

#include "board/BlockBoard.h"
#include "board/BlockFactory.h"
#include "board/BlockPlaceController.h"
#include "board/ComboChecker.h"
#include "board/DropController.h"
#include "board/InputController.h"
#include "board/MapDataManager.h"
#include "board/TileSlot.h"
#include "board/TurnCompleteController.h"
#include "engine/Observable.h"
#include "engine/Time.h"
#include "level/LevelResultChecker.h"
#include "level/MapAppearAndDisAppearEffect.h"
#include "level/StartItemController.h"
#include "level/TutorialManager.h"

// The order matters: the instance is set and the registry filled before the first Init, so a
// controller can already look up the others there.
void GameManager::Awake() {
    _instance = this;
    Register();
    for (IController* c : controllerOrder) c->Init();
    engine::Time::set_fixedDeltaTime(BOARD_FIXED_STEP);
}

void GameManager::Register() {
    // Three walks over the list, as the registry is filled: controllers by type, then the step
    // controllers, then the per-frame ones.
    for (engine::GameObject* go : refControllers) {
        if (!go)
            continue;
        auto* c = go->GetComponent<IController>();
        if (!c)
            continue;
        // typeid of the object gives its dynamic type, so a lookup by a base class finds nothing.
        // Two controllers of one class cannot coexist, since the second would be unreachable.
        std::type_index type(typeid(*c));
        if (!allControllersByType.emplace(type, c).second)
            throw LogicError(std::string("GameManager: a second controller of type ") + type.name());
        controllerOrder.push_back(c);
    }
    for (engine::GameObject* go : refControllers) {
        if (!go)
            continue;
        auto* f = go->GetComponent<IFlowController>();
        if (!f)
            continue;
        // A step number leads to exactly one controller; a second one is refused here rather than
        // silently ignored by emplace.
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

void GameManager::executeLogic(LOGIC_SEQUENCE seq, const ObserverData& flowData, bool needDelay) {
    if (!needDelay) {
        ExecuteController(seq, flowData);
        return;
    }
    ++pendingDelayed;
    // The timer's function copies the step and its data, because the caller's reference may be
    // gone when it fires.
    engine::Observable::Timer(LOGIC_DELAY)
        .Subscribe([this, seq, flowData] {
            // Lowered before the step runs, so a step that reads the count no longer finds itself
            // in it.
            --pendingDelayed;
            ExecuteController(seq, flowData);
        })
        .AddTo(this);
}

void GameManager::ExecuteController(LOGIC_SEQUENCE seq, const ObserverData& flowData) {
    auto it = flowControllers.find(static_cast<int32_t>(seq));
    if (it != flowControllers.end()) {
        it->second->execute(flowData);
        return;
    }
    myLog.LogError(std::string("레벨 상태:") + ToString(LevelResultChecker::currentResult));
    throw LogicError(std::string("로직 에러: ") + ToString(seq) + "이 로직 리스트에 없습니다.");
}

// The factory is started before the controllers and, in LevelFinish, finished after them, so its
// level span encloses theirs.
void GameManager::StartControllers() {
    IsLevelFinish = false;
    _firstDropStarted = false;
    _startCompletions = 0;
    if (BlockFactory* factory = BlockFactory::Instance())
        factory->LevelStart();
    for (IController* c : controllerOrder) c->LevelStart();
}

void GameManager::LevelFinish() {
    for (IController* c : controllerOrder) c->LevelFinish();
    if (BlockFactory* factory = BlockFactory::Instance())
        factory->LevelFinish();
    // Set last: controllers still read false while their own LevelFinish runs.
    IsLevelFinish = true;
}

void GameManager::PlayBoardAppear() {
    BlockBoard* board = BlockBoard::Instance();
    MapAppearAndDisAppearEffect* effect =
        board ? board->GetComponent<MapAppearAndDisAppearEffect>() : nullptr;
    if (!effect) {
        CheckEmptySlotAndDrop();
        return;
    }
    // The listener goes on before the effect starts, so a completion reported inside LevelStart is
    // not missed.
    effect->AddEventListener(EventDispatcher::COMPLETE, {this, &GameManager::OnBoardAppeared});
    effect->LevelStart();
    // The first drop goes by the effect's nominal duration, not by "complete": the last cells are
    // still growing when the board starts to fill.
    engine::Observable::Timer(effect->Duration() * APPEAR_WAIT_FACTOR)
        .Subscribe([this] { CheckEmptySlotAndDrop(); })
        .AddTo(this);
}

void GameManager::OnBoardAppeared(const std::string& type) {
    // The listener takes itself off, otherwise the next level start would add another and place
    // the water effect twice.
    if (BlockBoard* board = BlockBoard::Instance())
        if (auto* effect = board->GetComponent<MapAppearAndDisAppearEffect>())
            effect->RemoveEventListener(type, {this, &GameManager::OnBoardAppeared});
    if (BlockPlaceController* place = findController<BlockPlaceController>())
        place->PlaceBringdownWaterEffect();
}

void GameManager::CheckEmptySlotAndDrop() {
    if (_firstDropStarted)
        return;
    // Raised before any work, so a call that comes back here from the drop step returns at once.
    _firstDropStarted = true;
    if (MapDataManager* map = MapDataManager::Instance())
        for (TileSlot* cell : map->GetAllSlots())
            if (!cell->IsSleep())
                cell->UnLock();
    StartItemController* items = findController<StartItemController>();
    // With boosters this method runs no drop step; the opening continues in PlaceStartBoosters
    // after the delay.
    if (items && items->boosterTables && items->boosterTables->HasAnyBooster()) {
        engine::Observable::Timer(START_BOOSTER_DELAY)
            .Subscribe([this] { PlaceStartBoosters(); })
            .AddTo(this);
        return;
    }
    // Listening starts before the drop step, since the turn may complete inside execute.
    if (TurnCompleteController* turn = findController<TurnCompleteController>())
        turn->AddEventListener(TurnCompleteController::TURN_COMPLETE_EVENT,
                               {this, &GameManager::OnFirstTurnComplete});
    if (DropController* drop = findController<DropController>())
        drop->execute({});
}

void GameManager::OnFirstTurnComplete(const std::string& type) {
    if (TurnCompleteController* turn = findController<TurnCompleteController>())
        turn->RemoveEventListener(type, {this, &GameManager::OnFirstTurnComplete});
    CheckTutorial();
}

void GameManager::PlaceStartBoosters() {
    StartItemController* items = findController<StartItemController>();
    if (!items)
        return;
    // Both listeners go on before Run: a placement pass that finds no cell completes inside it.
    _startCompletions = 0;
    // Without a turn controller its completion could never arrive, so it is counted in advance:
    // the count starts at 1 and the boosters' completion alone brings it to 2.
    if (TurnCompleteController* turn = findController<TurnCompleteController>())
        turn->AddEventListener(TurnCompleteController::TURN_COMPLETE_EVENT,
                               {this, &GameManager::OnBoosterTurnComplete});
    else
        ++_startCompletions;
    items->AddEventListener(StartItemController::START_ITEM_COMPLETE,
                            {this, &GameManager::OnStartItemComplete});
    items->Run();
}

void GameManager::OnBoosterTurnComplete(const std::string& type) {
    if (TurnCompleteController* turn = findController<TurnCompleteController>())
        turn->RemoveEventListener(type, {this, &GameManager::OnBoosterTurnComplete});
    CountStartCompletion();
}

void GameManager::OnStartItemComplete(const std::string& type) {
    if (StartItemController* items = findController<StartItemController>())
        items->RemoveEventListener(type, {this, &GameManager::OnStartItemComplete});
    CountStartCompletion();
}

// The two completions may come in either order. The test is for equality, so a third count would
// not start the tutorial check again.
void GameManager::CountStartCompletion() {
    if (++_startCompletions == START_COMPLETIONS_NEEDED)
        CheckTutorial();
}

void GameManager::CheckTutorial() {
    if (InputController* input = findController<InputController>())
        input->ChangeState(INPUT_STATE::TUTORIAL);
    Ingame::TutorialManager* tutorial = Ingame::TutorialManager::Instance();
    // The tutorial may hold the callback longer than this component lives; the weak reference then
    // makes the end a no-op.
    engine::WeakRef<GameManager> self(this);
    auto onEnd = [self] {
        if (GameManager* gm = self.Get())
            gm->OnTutorialEnd();
    };
    if (tutorial)
        tutorial->CheckTutorial(onEnd);
    else
        onEnd();
}

// Ready-made matches are looked for before touches are accepted, so the player cannot move a block
// during the search. If there are some, the turn is marked as incomplete; otherwise the flag stays
// as it was.
void GameManager::OnTutorialEnd() {
    bool found = false;
    if (ComboChecker* combo = findController<ComboChecker>())
        found = combo->ComboCheckOnLevelStart();
    currentState = IN_GAME_STATE::PLAYING;
    if (InputController* input = findController<InputController>())
        input->ChangeState(INPUT_STATE::DEFAULT);
    if (found)
        TurnCompleteController::IS_TURN_COMPLETE = false;
}

void GameManager::Update() {
    for (IUpdateController* u : updateControllers) u->OnUpdate();
}

void GameManager::OnDestroy() {
    // Another manager may have woken and taken the place before this one is destroyed; its entry
    // must stay.
    if (_instance.Get() == this)
        _instance.Reset();
}
