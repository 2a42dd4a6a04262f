#pragma once
// The level controller of the board scene: the registry and the turn dispatch of the board
// (LogicDispatcher), the level start and finish, and the level the board reads and tells
// (ILevelPlay: it forwards to the in-level state, the result check, the tutorial, the start
// boosters and the in-level items).
//
//   auto* go = engine::GameObject::Create("GameManager");
//   go->SetActive(false);
//   auto* gm = go->AddComponent<GameManager>();
//   gm->refControllers = {matchingObject, dropObject, ...};
//   go->SetActive(true);                 // registers the controllers and calls their Init
//   GameManager::Instance()->executeLogic(LOGIC_SEQUENCE::DROP, {}, false);
#include <string>

#include "board/model/ILevelPlay.h"
#include "board/turn/LogicDispatcher.h"
#include "engine/core/GameObject.h"
#include "level/flow/BoardSceneContext.h"

class BlockBoard;
class IngameDataStorage;
namespace Ingame {
class TutorialManager;
}
#include "framework/events/Signal.h"

enum class IN_GAME_STATE : int32_t { STARTING = 0, PLAYING = 1, ENDING = 2 };
// How a level is left: back to the lobby (DEFAULT, QUIT) or into a new copy of the board scene
// that the caller loads (RESTART).
enum class GAME_FINISH_TYPE : int32_t { DEFAULT = 0, QUIT = 1, RESTART = 2 };

class MapAppearAndDisAppearEffect;

class GameManager : public LogicDispatcher, public ILevelPlay {
public:
    // The first drop waits this share of the appear effect's nominal duration.
    static constexpr float APPEAR_WAIT_FACTOR = 1.05f;
    // From the unlocking of the board to the placing of the start boosters.
    static constexpr float START_BOOSTER_DELAY = 0.5f;
    static inline const char* const START_JINGLE = "zk_in_start_popup_jingle";
    static inline const char* const LEVEL_MUSIC = "BGM_Ingame";

    // The level controller of the board scene now running.
    static GameManager* Instance() { return CurrentSceneService(&BoardSceneContext::game); }
    static GameManager* ME() { return Instance(); }

    // Starting until the level's start sequence (the start popup, the first drop, the start
    // boosters and the tutorial) has run; playing while the player moves; ending from the
    // moment the level's result is decided or the player quits. Only the level controller's
    // operations below change it.
    IN_GAME_STATE currentState() const { return _currentState; }
    // The board scene's services; set in the scene before the object wakes (null for a level
    // controller made on its own, which then reads no level state).
    BoardSceneContext* sceneContext = nullptr;

    // Level start as the board sees it (LogicDispatcher::StartControllers), with this level's
    // start sequence reset first.
    void StartControllers();

    // The board's appearing at level start: plays the appear effect of the board root, places the
    // bring-down water effect when the effect reports "complete", and starts the first drop
    // (CheckEmptySlotAndDrop) Duration() x 1.05 s after the effect began, from a timer bound to
    // this component. A board without the effect starts the first drop at once.
    void PlayBoardAppear();
    // The level-start slide over the built board (its hard form for a hard level), with the start
    // jingle; when it closes, the level music, the level-start analytics row and the board's
    // appearing (PlayBoardAppear). Without a popup library the board appears at once.
    void ShowLevelStartPopup();
    // After the board has appeared: unlocks every cell that is not sleeping. With start boosters
    // chosen, 0.5 s later it waits for both the first turn completion and "startItemComplete" and
    // has the boosters placed (StartItemController::Run); otherwise it waits for the first turn
    // completion and runs the drop step directly so that the board fills. Either way the tutorial
    // check follows. Runs once per level start: a later call (the appear's timer after a caller
    // that started the fill itself) does nothing.
    void CheckEmptySlotAndDrop();
    // Ends the level: every controller's and the factory's level finish; then DEFAULT and QUIT
    // switch to the lobby scene (when the game has one), RESTART leaves the scene to its caller.
    using LogicDispatcher::LevelFinish;
    void LevelFinish(GAME_FINISH_TYPE finishType);
    // The level's result is decided (success, or the failure after its offers): the level is
    // ending, so that no pause and no item opens while the board goes.
    void EndLevel();
    // The player gives the level up (the quit popup, which is gone by then): the level is ending,
    // the board disappears, and once its disappearing effect reports "complete" the level
    // finishes as QUIT (at once for a board without the effect).
    void QuitLevel();

    // The pause button: the option popup ("IngameOptionPopUp"), only while the level waits for
    // the player's move (turn complete, playing, input in its default state).
    void BtnPause();
    // A change of focus pauses the level the same way when no popup is on show.
    void OnApplicationFocus(bool focused) override;

    // The tutorial check; at its end the board is combed for ready-made matches, the level is
    // playing and touches are accepted.
    void CheckTutorial();

    // ILevelPlay: what the board reads and tells of this level.
    bool IsCollectMode() const override;
    bool IsBringDownMode() const override;
    bool IsTileMode() const override;
    bool IsSpashMode() const override;
    const LevelData& loadedLevelData() const override;
    const GoalTable& goalBlocks() const override;
    const GoalTable& collectGoals() const override;
    int32_t bringDownMaxCount() const override;
    bool IsGoalBlock(std::string_view code) const override;
    bool IsCollectingComplete(std::string_view code) const override;
    void CollectGoal(std::string_view code, bool isDisplayUpdateRightNow) override;
    void SetSplashGoalCount(int32_t count) override;
    int32_t moveCount() const override;
    void DecreaseMoveCount() override;
    void SaveBigqueryData(BIGQUERY_ACTION action) override;
    CURRENT_LEVEL_RESULT currentResult() const override;
    bool level_finish() const override;
    void AddCollectingEffect(engine::Object* effect) override;
    void RemoveCollectingEffect(engine::Object* effect) override;
    void ForceGameOverOnCantShuffle() override;
    bool CheckTouchEnableTile(TileSlot* cell) override;
    bool IsTutorialActionStep() const override;
    bool IsTutorialWaitWhileDrop() const override;
    void CompleteCurrentTutorial(bool wait) override;
    void DropCompleteAndCheckNextTutorial() override;
    void RunRemainBoostersOnTurnComplete() override;
    void UseItem(TileSlot* cell) override;

    void Awake() override;

private:
    // The scene's in-level state, tutorial, board and registry; null without a scene.
    IngameDataStorage* State() const;
    Ingame::TutorialManager* Tutorial() const;
    BlockBoard* Board() const;

    void OnBoardAppeared();
    void OnLevelStartPopupClosed();
    void OnFirstTurnComplete();
    void PlaceStartBoosters();
    void OnBoosterTurnComplete();
    void OnStartItemComplete();
    void CountStartCompletion();
    void OnTutorialEnd();

    // Ends the level with `finishType` once the board's disappearing effect reports "complete";
    // the level controller waits in the place of the popup that asked.
    void LevelFinishWhenBoardHidden(MapAppearAndDisAppearEffect& effect, GAME_FINISH_TYPE finishType);

    IN_GAME_STATE _currentState = IN_GAME_STATE::STARTING;
    bool _firstDropStarted = false;
    // Tests put the level into a state without playing up to it.
    friend class GameManagerTestAccess;
    // With start boosters: the first turn completion and the boosters' completion, both awaited.
    int32_t _startCompletions = 0;
    static constexpr int32_t START_COMPLETIONS_NEEDED = 2;
    // One-shot listeners of the level start: each is dropped by its first call.
    VexaFramework::Connection _boardAppeared;
    VexaFramework::Connection _firstTurnComplete;
    VexaFramework::Connection _boosterTurnComplete;
    VexaFramework::Connection _startItemComplete;
    VexaFramework::Connection _boardHiddenFinish;
};
