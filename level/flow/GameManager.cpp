/*
 * Drives a level from its start popup to its finish, and answers the board's questions about the
 * level by forwarding them. The start is a chain of callbacks: popup closed, board appearing,
 * first drop or start boosters, tutorial check, then play. Each link is a one-shot listener or a
 * timer, connected before the action that may fire it. The forwarding half keeps no level data of
 * its own: it looks up the in-level state, the tutorial or a controller at each call and falls
 * back to a neutral answer when there is none, except for the level data, which throws.
 */
#include "level/flow/GameManager.h"

#include "data/defines/EnumSceneNames.h"
#include "data/scenes/SceneController.h"
#include "economy/league/LeagueSystem.h"
#include "engine/core/World.h"
#include "engine/io/Audio.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "level/flow/BoardSceneContext.h"
#include "level/popups/PopUpLevelStartSlidePopUp.h"
#include "level/popups/PopUpOptionIngame.h"
#include "level/popups/UILeagueLevelViews.h"

#include "board/drops/ComboChecker.h"
#include "board/drops/DropController.h"
#include "board/effects/MapAppearAndDisAppearEffect.h"
#include "board/model/BlockBoard.h"
#include "board/model/BlockFactory.h"
#include "board/model/MapDataManager.h"
#include "board/tiles/TileSlot.h"
#include "board/turn/BlockPlaceController.h"
#include "board/turn/InputController.h"
#include "board/turn/TurnCompleteController.h"
#include "engine/core/Time.h"
#include "engine/reactive/Observable.h"
#include "level/flow/IngameDataStorage.h"
#include "level/flow/LevelResultChecker.h"
#include "level/flow/NestwellGlobalDataStorage.h"
#include "level/flow/TutorialManager.h"
#include "level/items/HardItemManager.h"
#include "level/items/StartItemController.h"
#include "level/ui/AddMovesFlight.h"
#include "level/ui/UIHardItemTutorialView.h"
#include "level/ui/UIIngameBottomController.h"

IngameDataStorage* GameManager::State() const {
    return sceneContext ? sceneContext->state() : nullptr;
}
Ingame::TutorialManager* GameManager::Tutorial() const {
    return sceneContext ? sceneContext->tutorial() : nullptr;
}
BlockBoard* GameManager::Board() const {
    return sceneContext ? sceneContext->board() : nullptr;
}

// levelPlay is set before the base wakes, so that whatever the base starts from there can already
// reach the level through it.
void GameManager::Awake() {
    levelPlay = this;
    LogicDispatcher::Awake();
}

// The reset comes before the base call: with _firstDropStarted still true from an earlier start,
// CheckEmptySlotAndDrop would return at once and the board would never fill.
void GameManager::StartControllers() {
    _firstDropStarted = false;
    _startCompletions = 0;
    LogicDispatcher::StartControllers();
}

void GameManager::PlayBoardAppear() {
    BlockBoard* board = Board();
    MapAppearAndDisAppearEffect* effect =
        board ? board->GetComponent<MapAppearAndDisAppearEffect>() : nullptr;
    if (!effect) {
        CheckEmptySlotAndDrop();
        return;
    }
    // Connected before LevelStart, so that a "complete" raised during that call is not missed. Two
    // things now run side by side: this listener handles the water effect and the bonus moves,
    // while the timer below starts the drop. Neither waits for the other.
    _boardAppeared = effect->COMPLETE.Connect(this, [this] { OnBoardAppeared(); });
    effect->LevelStart();
    // The first drop goes by the effect's nominal duration, not by "complete": the last cells are
    // still growing when the board starts to fill.
    engine::Observable::Timer(effect->Duration() * APPEAR_WAIT_FACTOR)
        .Subscribe([this] { CheckEmptySlotAndDrop(); })
        .AddTo(this);
}

// Only listens; the caller must start the disappearing afterwards, as QuitLevel does. The listener
// drops itself first, so one "complete" finishes the level once.
void GameManager::LevelFinishWhenBoardHidden(MapAppearAndDisAppearEffect& effect,
                                             GAME_FINISH_TYPE finishType) {
    _boardHiddenFinish = effect.COMPLETE.Connect(this, [this, finishType] {
        _boardHiddenFinish.Disconnect();
        LevelFinish(finishType);
    });
}

void GameManager::EndLevel() {
    _currentState = IN_GAME_STATE::ENDING;
}

void GameManager::QuitLevel() {
    // The state changes before the board starts to go, so BtnPause refuses from this moment on and
    // not only when the effect has ended.
    EndLevel();
    BlockBoard* board = Board();
    MapAppearAndDisAppearEffect* effect =
        board ? board->GetComponent<MapAppearAndDisAppearEffect>() : nullptr;
    if (!effect) {
        LevelFinish(GAME_FINISH_TYPE::QUIT);
        return;
    }
    LevelFinishWhenBoardHidden(*effect, GAME_FINISH_TYPE::QUIT);
    effect->LevelFinish();
}

void GameManager::ShowLevelStartPopup() {
    const IngameDataStorage* storage = State();
    PopUpLevelStartSlidePopUp* slide = nullptr;
    if (VexaFramework::Popup::PopupLibrary::Instance())
        slide = PopUpLevelStartSlidePopUp::Open(storage && storage->loadedLevelData.isHardLevel);
    // Covers both a missing popup library and an Open that gave no slide. The close handler is
    // called directly, so music, analytics and the board's appearing follow just as they do after
    // a real popup.
    if (!slide) {
        OnLevelStartPopupClosed();
        return;
    }
    // The league slide is optional: without league info or without the view, the popup opens with
    // no league progress.
    if (const LeagueInfo* league = LeagueSystem::LeagueInfo())
        if (UIIngameLeagueSlide* leagueSlide = slide->leagueSlide.Get())
            leagueSlide->ShowLeagueSlide(league->tryCount, league->addLeaguePoint);
    // The popup may outlive this manager, so its close action holds a weak reference and does
    // nothing once the manager is gone.
    engine::WeakRef<GameManager> self(this);
    slide->SetPopupClosedAction([self] {
        if (GameManager* gm = self.Get())
            gm->OnLevelStartPopupClosed();
    });
    engine::Audio::PlayMusic(START_JINGLE, 1, 0);
}

void GameManager::OnLevelStartPopupClosed() {
    // Music that is already playing is left alone, so it does not start over.
    if (!engine::Audio::IsMusicPlaying(LEVEL_MUSIC))
        engine::Audio::PlayMusic(LEVEL_MUSIC);
    if (IngameDataStorage* storage = State())
        storage->SaveBigqueryData(BIGQUERY_ACTION::LEVEL_START);
    PlayBoardAppear();
}

void GameManager::OnBoardAppeared() {
    _boardAppeared.Disconnect();
    if (BlockPlaceController* place = findController<BlockPlaceController>())
        place->PlaceBringdownWaterEffect();
    // Three moves won by an advertisement before the level: the flag is cleared at once, so that
    // they are added once, and the moves arrive with their flight to the counter.
    NestwellGlobalDataStorage* store =
        NestwellGlobalDataStorage::HasInstance() && sceneContext ? sceneContext->levelStore() : nullptr;
    if (store && store->ShownAdd3moveRewardAD) {
        store->ShownAdd3moveRewardAD = false;
        engine::Audio::PlaySound(LevelResultChecker::MOVES_ADD_SOUND);
        AddMovesFlight::Fly(AddMovesFlight::THREE_MOVES_EFFECT,
                            [stateRef = engine::WeakRef<IngameDataStorage>(State())] {
                                if (IngameDataStorage* storage = stateRef.Get()) {
                                    storage->SaveBigqueryData(BIGQUERY_ACTION::WATCH_AD_BEFORE_LEVEL);
                                    storage->moveCount.SetValue(storage->moveCount.Value() + 3);
                                }
                            });
    }
}

void GameManager::CheckEmptySlotAndDrop() {
    if (_firstDropStarted)
        return;
    // Set before anything is unlocked or run, so that a call arriving from within this pass is
    // turned away as well.
    _firstDropStarted = true;
    if (MapDataManager* map = sceneContext ? sceneContext->map() : nullptr)
        for (TileSlot* cell : map->GetAllSlots())
            if (!cell->IsSleep())
                cell->UnLock();
    StartItemController* items = findController<StartItemController>();
    // With boosters chosen, no drop is started here. The listeners are left to PlaceStartBoosters,
    // which connects its own after the delay, so the early return also keeps OnFirstTurnComplete
    // from checking the tutorial a second time.
    if (items && items->boosterTables && items->boosterTables->HasAnyBooster()) {
        engine::Observable::Timer(START_BOOSTER_DELAY)
            .Subscribe([this] { PlaceStartBoosters(); })
            .AddTo(this);
        return;
    }
    // Connected before the drop runs, since a board with nothing to fill could complete its turn
    // inside execute.
    if (TurnCompleteController* turn = findController<TurnCompleteController>())
        _firstTurnComplete = turn->TURN_COMPLETE_EVENT.Connect(this, [this] { OnFirstTurnComplete(); });
    if (DropController* drop = findController<DropController>())
        drop->execute({});
}

void GameManager::OnFirstTurnComplete() {
    // Later turns raise the same event; without the disconnect each of them would start the
    // tutorial check again.
    _firstTurnComplete.Disconnect();
    CheckTutorial();
}

void GameManager::PlaceStartBoosters() {
    StartItemController* items = findController<StartItemController>();
    if (!items)
        return;
    // Both listeners go on before Run: a placement pass that finds no cell completes inside it.
    _startCompletions = 0;
    if (TurnCompleteController* turn = findController<TurnCompleteController>())
        _boosterTurnComplete = turn->TURN_COMPLETE_EVENT.Connect(this, [this] { OnBoosterTurnComplete(); });
    else
        ++_startCompletions;
    _startItemComplete = items->START_ITEM_COMPLETE.Connect(this, [this] { OnStartItemComplete(); });
    items->Run();
}

void GameManager::OnBoosterTurnComplete() {
    _boosterTurnComplete.Disconnect();
    CountStartCompletion();
}

void GameManager::OnStartItemComplete() {
    _startItemComplete.Disconnect();
    CountStartCompletion();
}

void GameManager::CountStartCompletion() {
    // The two completions may come in either order; the first makes the count 1 and the second
    // makes it 2, which starts the check. The test is for equality, so a count beyond 2 would not
    // start it again.
    if (++_startCompletions == START_COMPLETIONS_NEEDED)
        CheckTutorial();
}

// Both start paths meet here. Input goes into its tutorial state first, then the end handler runs
// when the tutorial calls it, or at once when the scene has no tutorial. The handler holds the
// manager weakly because a tutorial can last longer than the scene.
void GameManager::CheckTutorial() {
    if (InputController* input = findController<InputController>())
        input->ChangeState(INPUT_STATE::TUTORIAL);
    Ingame::TutorialManager* tutorial = Tutorial();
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

void GameManager::OnTutorialEnd() {
    bool found = false;
    // The board is combed while the level is not yet playing and input is still held, so the
    // player cannot move pieces during the check. The result is kept for the end of this method.
    if (ComboChecker* combo = findController<ComboChecker>())
        found = combo->ComboCheckOnLevelStart();
    _currentState = IN_GAME_STATE::PLAYING;
    // An item tutorial that shows now keeps the input on the item. The item bar holds the board
    // scene's view; the scene is searched only when there is no bar (or it lost its view).
    UIHardItemTutorialView* itemTutorial = nullptr;
    if (const UIIngameBottomController* bar = findController<UIIngameBottomController>())
        itemTutorial = bar->tutorialView.Get();
    if (!itemTutorial)
        itemTutorial = engine::FindObjectOfType<UIHardItemTutorialView>(true);
    // Check is called once and its answer kept, because it decides whether the input is released.
    // When it returns true the input stays in the state CheckTutorial gave it, unless the item
    // tutorial changes it.
    const bool itemTutorialShown = itemTutorial && itemTutorial->Check();
    if (InputController* input = findController<InputController>(); input && !itemTutorialShown)
        input->ChangeState(INPUT_STATE::DEFAULT);
    // The turn starts last, after the level is playing and the input state is settled, and only
    // when the combing found something. Otherwise the board simply waits for the player's first
    // move.
    if (found)
        if (TurnCompleteController* turn = findController<TurnCompleteController>())
            turn->StartTurn();
}

void GameManager::BtnPause() {
    const TurnCompleteController* turn = findController<TurnCompleteController>();
    const InputController* input = findController<InputController>();
    // A missing controller counts as not ready, so nothing opens. The playing test shuts out the
    // start sequence and the ending; the input test shuts out tutorials and other special input
    // states.
    if (!turn || !turn->IsTurnComplete() || _currentState != IN_GAME_STATE::PLAYING || !input ||
        input->CurrentState != INPUT_STATE::DEFAULT)
        return;
    PopUpOptionIngame::RegisterTemplate();
    VexaFramework::Popup::PopupManager::Instance()->ShowPopup(PopUpOptionIngame::TEMPLATE);
}

// Gaining and losing focus are treated alike, since the flag is not read. The active popup test
// keeps a second popup from being stacked on one already open, and BtnPause still applies its own
// conditions.
void GameManager::OnApplicationFocus(bool focused) {
    if (IsLevelFinish || VexaFramework::Popup::PopupManager::Instance()->AreThereActivePopups)
        return;
    BtnPause();
}

void GameManager::LevelFinish(GAME_FINISH_TYPE finishType) {
    // A level finishes once: a later request, whatever its type, neither repeats the controllers'
    // finish nor switches the scene again.
    if (IsLevelFinish)
        return;
    // The inherited overload without arguments, not a recursive call. It runs for RESTART too, so
    // the controllers have finished before the caller loads the new board scene.
    LevelFinish();
    if (finishType == GAME_FINISH_TYPE::RESTART)
        return;
    if (engine::World::HasScene(ToSceneName(EnumSceneNames::_2_Lobby)))
        VexaFramework::SceneController::SwitchScene(EnumSceneNames::_2_Lobby);
}

// ILevelPlay: the same lookups the board made itself, in one place.

namespace {
// The goal accessors return references, so the empty table must outlive the call; one static table
// serves both of them.
const GoalTable& NoGoals() {
    static const GoalTable none;
    return none;
}
}  // namespace

// Here and in the three mode checks below, a level without state is in no mode at all.
bool GameManager::IsCollectMode() const {
    const IngameDataStorage* storage = State();
    return storage && storage->IsCollectMode();
}
bool GameManager::IsBringDownMode() const {
    const IngameDataStorage* storage = State();
    return storage && storage->IsBringDownMode();
}
bool GameManager::IsTileMode() const {
    const IngameDataStorage* storage = State();
    return storage && storage->IsTileMode();
}
bool GameManager::IsSpashMode() const {
    const IngameDataStorage* storage = State();
    return storage && storage->IsSpashMode();
}
const LevelData& GameManager::loadedLevelData() const {
    const IngameDataStorage* storage = State();
    // The return type is a reference and there is no neutral level to refer to, so this accessor
    // throws where its neighbours fall back. Call it only when the scene has its state.
    if (!storage)
        throw LogicError("GameManager: the board scene has no in-level state");
    return storage->loadedLevelData;
}
const GoalTable& GameManager::goalBlocks() const {
    const IngameDataStorage* storage = State();
    return storage ? storage->goalBlocks : NoGoals();
}
const GoalTable& GameManager::collectGoals() const {
    const IngameDataStorage* storage = State();
    return storage ? storage->collectGoals : NoGoals();
}
int32_t GameManager::bringDownMaxCount() const {
    const IngameDataStorage* storage = State();
    return storage ? storage->bringDownMaxCount : 0;
}
bool GameManager::IsGoalBlock(std::string_view code) const {
    const IngameDataStorage* storage = State();
    return storage && storage->IsGoalBlock(code);
}
bool GameManager::IsCollectingComplete(std::string_view code) const {
    const IngameDataStorage* storage = State();
    return storage && storage->IsCollectingComplete(code);
}
void GameManager::CollectGoal(std::string_view code, bool isDisplayUpdateRightNow) {
    if (IngameDataStorage* storage = State())
        storage->CollectGoal(code, isDisplayUpdateRightNow);
}
void GameManager::SetSplashGoalCount(int32_t count) {
    if (IngameDataStorage* storage = State())
        storage->SetSplashGoalCount(count);
}
// Zero also means that there is no in-level state, so a caller cannot tell that from a player who
// has run out of moves.
int32_t GameManager::moveCount() const {
    const IngameDataStorage* storage = State();
    return storage ? storage->moveCount.Value() : 0;
}
void GameManager::DecreaseMoveCount() {
    if (IngameDataStorage* storage = State())
        storage->DecreaseMoveCount();
}
void GameManager::SaveBigqueryData(BIGQUERY_ACTION action) {
    if (IngameDataStorage* storage = State())
        storage->SaveBigqueryData(action);
}

// The result check is looked up among the registered controllers, not through the scene context,
// so these five methods also work for a manager made without a scene, provided the controller is
// registered.
CURRENT_LEVEL_RESULT GameManager::currentResult() const {
    const LevelResultChecker* result = findController<LevelResultChecker>();
    return result ? result->currentResult : CURRENT_LEVEL_RESULT::DEFAULT;
}
bool GameManager::level_finish() const {
    const LevelResultChecker* result = findController<LevelResultChecker>();
    return result && result->level_finish;
}
void GameManager::AddCollectingEffect(engine::Object* effect) {
    if (LevelResultChecker* result = findController<LevelResultChecker>())
        result->AddCollectingEffect(effect);
}
void GameManager::RemoveCollectingEffect(engine::Object* effect) {
    if (LevelResultChecker* result = findController<LevelResultChecker>())
        result->RemoveCollectingEffect(effect);
}
void GameManager::ForceGameOverOnCantShuffle() {
    if (LevelResultChecker* result = findController<LevelResultChecker>())
        result->ForceGameOverOnCantShuffle();
}

// Without a tutorial each cell may be touched; with one, the tutorial alone decides.
bool GameManager::CheckTouchEnableTile(TileSlot* cell) {
    Ingame::TutorialManager* tutorial = Tutorial();
    return !tutorial || tutorial->CheckTouchEnableTile(cell);
}
bool GameManager::IsTutorialActionStep() const {
    const Ingame::TutorialManager* tutorial = Tutorial();
    // Only the value 1 counts as an action step; other values, and a scene without a tutorial,
    // give false.
    return tutorial && tutorial->currentData.is_action == 1;
}
bool GameManager::IsTutorialWaitWhileDrop() const {
    const Ingame::TutorialManager* tutorial = Tutorial();
    return tutorial && tutorial->isWaitWhileDrop;
}
void GameManager::CompleteCurrentTutorial(bool wait) {
    if (Ingame::TutorialManager* tutorial = Tutorial())
        tutorial->CompleteCurrentTutorial(wait);
}
void GameManager::DropCompleteAndCheckNextTutorial() {
    if (Ingame::TutorialManager* tutorial = Tutorial())
        tutorial->DropCompleteAndCheckNextTutorial();
}

void GameManager::RunRemainBoostersOnTurnComplete() {
    if (StartItemController* items = findController<StartItemController>())
        items->RunRemainBoostersOnTurnComplete();
}
// The item manager comes from the controller registry here, not from the context's hardItems(); if
// it is not registered, the touch on the cell has no effect.
void GameManager::UseItem(TileSlot* cell) {
    if (HardItemManager* items = findController<HardItemManager>())
        items->UseItem(cell);
}
