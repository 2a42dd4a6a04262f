/*
 * Plays one level on a board scene by itself or alongside a player, and reports its turns and
 * result. Update drives it: while the board is moving it only watches the timeout, and once the
 * board rests it closes the turn and starts the next move, from the listed swaps first and then
 * from automatic play. OnBoardSceneBuilt has to run before the first Update, as it stores the
 * scene and hooks the result callback. OnResult fixes the timings, and Report prints them at once
 * or, on a level from the lobby, after the result has been answered.
 */
#include "debug/LevelRunner.h"

#include <cstdio>
#include <stdexcept>

#include "board/content/BlockContent.h"
#include "board/content/BoardDump.h"
#include "board/drops/DropController.h"
#include "board/model/MapDataManager.h"
#include "board/tiles/TileSlot.h"
#include "board/turn/InputController.h"
#include "board/turn/TurnCompleteController.h"
#include "data/DataManager.h"
#include "debug/AutoTestInputController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/popups/PopupManager.h"
#include "level/flow/GameManager.h"
#include "level/flow/IngameDataStorage.h"
#include "level/flow/LevelResultChecker.h"
#include "level/flow/NestwellGlobalDataStorage.h"
#include "level/flow/TutorialManager.h"
#include "level/items/HardItemManager.h"
#include "level/popups/IAutoAnswerPopup.h"
#include "level/popups/PopUpLevelSuccess.h"
#include "level/ui/UIHardItemTutorialView.h"

// Returns a maker that keeps the settings and gives each runner a copy, so it can be called more
// than once. The runner it returns has no scene until OnBoardSceneBuilt is called on it.
IngameScene::ToolMaker LevelRunner::Tool(LevelRunSettings settings) {
    return [settings = std::move(settings)]() -> IBoardSceneTool* {
        // Seeds are set when the maker is called, not when it is made, so random numbers drawn in
        // between do not shift the level's sequence.
        if (settings.reseed) {
            engine::Random::InitState(static_cast<int32_t>(*settings.reseed));
            engine::ParticleSystem::SetRandomSeed(*settings.reseed);
        }
        auto* runner = engine::GameObject::Create("LevelRunner")->AddComponent<LevelRunner>();
        runner->_settings = settings;
        return runner;
    };
}

LevelRunner* LevelRunner::Create(LevelRunSettings settings) {
    engine::GameObject* go = engine::GameObject::Create("LevelRunner");
    if (!settings.content)
        throw std::invalid_argument("LevelRunner: the run has no block content");
    auto* runner = go->AddComponent<LevelRunner>();
    runner->_settings = std::move(settings);
    BoardScene scene = BoardScene::Build(*runner->_settings.content);
    // Attached before the level starts, so the clocks and the result callback are in place for the
    // very first drop.
    runner->OnBoardSceneBuilt(scene);
    if (runner->_settings.appear) {
        // The board appears; the first drop follows on its own.
        runner->_scene.StartLevel(runner->_settings.level);
        return runner;
    }
    runner->_scene.StartLevelShown(runner->_settings.level);
    // A board that is shown at once has no appearance to trigger the first fill, so it is started
    // here.
    runner->_scene.gameManager->CheckEmptySlotAndDrop();
    return runner;
}

void LevelRunner::OnBoardSceneBuilt(BoardScene& scene) {
    _wallStart = std::chrono::steady_clock::now();
    _startTime = engine::Time::time();
    _turnStart = _startTime;
    _scene = scene;
    _autoPlayer = engine::GameObject::Create("AutoTestInputController", _scene.root)
                      ->AddComponent<AutoTestInputController>();
    _autoPlayer->inputController = _scene.input;
    _scene.turnComplete->autoTestInputController = _autoPlayer;
    _scene.result->onResult = [this](CURRENT_LEVEL_RESULT r) { OnResult(r); };
    _state = LevelRunState::FILLING;
    // Baseline for the lobby case: the counter is global and may already hold answers from earlier
    // levels, so only a rise above this value counts.
    _answersAtStart = NestwellGlobalDataStorage::Instance()->levelEndAnswerCount;
}

// True when the board is at rest: the turn is complete, no drop check is enabled and no delayed
// step is waiting. Any one of them alone can hold while pieces are still due to move.
bool LevelRunner::TurnSettled() const {
    return _scene.turnComplete->IsTurnComplete() && !_scene.drop->isCheckEnable() &&
           _scene.gameManager->pendingDelayedSteps() == 0;
}

void LevelRunner::Update() {
    if (_settings.interactive && engine::Input::GetKeyDown(engine::KeyCode::Escape))
        engine::World::Current().RequestQuit();
    // Stands before the early return below, because the popups that end a level are answered only
    // after the state is FINISHED.
    if (_settings.answerPopups)
        AnswerPopups();
    // The result line waits here until the answer count has risen, also ahead of the return that
    // _awaitingAnswer causes.
    if (_awaitingAnswer && NestwellGlobalDataStorage::Instance()->levelEndAnswerCount > _answersAtStart) {
        _awaitingAnswer = false;
        Report();
    }
    if (done() || _awaitingAnswer)
        return;
    const float now = engine::Time::time();
    if (!TurnSettled()) {
        // A turn the player started with a touch.
        if (!_turnPending && _state == LevelRunState::PLAYING) {
            ++_turn;
            _turnPending = true;
            _turnStart = now;
        }
        // Measured from the start of the turn or, for turn 0, from the start of the level. With a
        // timeout of 60, a turn begun at 100 is given up on the first frame after 160.
        if (now - _turnStart > _settings.turnTimeout)
            Stuck(_turn == 0 ? "the first fill did not settle within " +
                                   std::to_string(_settings.turnTimeout) + " s of game time"
                             : "turn " + std::to_string(_turn) + " did not complete within " +
                                   std::to_string(_settings.turnTimeout) + " s of game time");
        return;
    }
    // Runs before the test for the PLAYING state, so a tutorial can be moved on while the game is
    // in another state.
    if (_settings.autoplay)
        PlayTutorialStep();
    if (_scene.gameManager->currentState() != IN_GAME_STATE::PLAYING)
        return;
    // The board has just come to rest, so the finished turn is written out once. This is also
    // where FILLING ends, and only from then on does movement on the board count as a player's
    // turn.
    if (_turnPending) {
        DumpTurn();
        _turnPending = false;
        _state = LevelRunState::PLAYING;
    }
    // The level is decided, so no further move may start even though the board is at rest.
    if (_scene.result->currentResult != CURRENT_LEVEL_RESULT::DEFAULT || _scene.result->level_finish)
        return;
    if (_settings.autoplay || !_settings.swaps.empty())
        PassItemTutorial();
    if (_scene.input->CurrentState != INPUT_STATE::DEFAULT)
        return;
    // A popup on the board (pause, an offer) holds the level until it has closed.
    if (VexaFramework::Popup::PopupManager::Instance()->currentPopup())
        return;
    PlayNext();
}

void LevelRunner::PassItemTutorial() {
    // An item tutorial holds the input on the item until the player taps the item; automatic
    // play plays swaps, so it puts the tutorial away (its free use stays for later).
    if (_scene.input->CurrentState != INPUT_STATE::ITEM)
        return;
    HardItemManager* items = HardItemManager::Instance();
    // An item that is already selected means its use is under way, so the input is left alone.
    if (items && items->selectedItem)
        return;
    UIHardItemTutorialView* view = engine::FindObjectOfType<UIHardItemTutorialView>();
    if (!view)
        return;
    view->CompleteTutorial();
    // Back to the default state at once, which lets Update pass its input check and play a move in
    // this same frame.
    _scene.input->ChangeState(INPUT_STATE::DEFAULT);
}

void LevelRunner::PlayTutorialStep() {
    Ingame::TutorialManager* tutorial = _scene.tutorial;
    if (!tutorial || !tutorial->IsTutorialPlaying() || _scene.input->CurrentState != INPUT_STATE::TUTORIAL)
        return;
    if (VexaFramework::Popup::PopupManager::Instance()->currentPopup())
        return;
    // A message step takes a tap; an action step the swap it shows.
    if (tutorial->currentData.is_action != 1) {
        tutorial->Touch();
        return;
    }
    // A swap the board refused leaves the step on show: the second time it is put away.
    const std::vector<TileSlot*>& cells = tutorial->touchTargetTiles;
    // Remembers the step whose swap was tried. If step 3 is still showing at the next rest, its
    // index equals the remembered one and the step is completed without a swap; a step with fewer
    // than two target cells goes there directly.
    if (cells.size() >= 2 && _tutorialSwapTried != tutorial->currentDataIndex) {
        _tutorialSwapTried = tutorial->currentDataIndex;
        _scene.input->CheckSelectedTiles(cells[0], cells[1]);
        return;
    }
    tutorial->CompleteCurrentTutorial(false);
}

// Starts at most one move. The turn is marked as pending, so Update writes it out when the board
// rests again.
void LevelRunner::PlayNext() {
    const float now = engine::Time::time();
    if (_nextSwap < _settings.swaps.size()) {
        // The index moves on whatever the board does with the pair, so a refused swap is not tried
        // again.
        const SwapMove& move = _settings.swaps[_nextSwap++];
        ++_turn;
        _turnPending = true;
        _turnStart = now;
        // A pair that cannot be swapped (an empty cell, a fixed piece) changes nothing: its turn
        // completes at once with the board as it was.
        _scene.input->CheckSelectedTiles(
            _scene.mapDataManager->getTileSlot(move.first.col, move.first.row),
            _scene.mapDataManager->getTileSlot(move.second.col, move.second.row));
        return;
    }
    if (_settings.autoplay) {
        _autoPlayer->Check();
        // A board without a matching swap would wait forever, so the run stops here. The turn
        // number has not been raised and still names the last turn played.
        if (!_autoPlayer->playedSwap()) {
            Stuck("automatic play found no swap that makes a match");
            return;
        }
        ++_turn;
        _turnPending = true;
        _turnStart = now;
        return;
    }
    // The swaps are used up and nobody else will move. An interactive run stays in PLAYING and
    // waits for a touch.
    if (!_settings.interactive)
        _state = LevelRunState::IDLE;
}

// Called by the result checker, possibly in the middle of a turn. Later results are ignored once
// the run is done.
void LevelRunner::OnResult(CURRENT_LEVEL_RESULT result) {
    if (done())
        return;
    _result = result;
    // Writes the last turn out first, so its board comes before the result line.
    if (_turnPending) {
        DumpTurn();
        _turnPending = false;
    }
    _simulated = engine::Time::time() - _startTime;
    _wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - _wallStart).count();
    // The report waits for the answer to the result, so the coins and lives it prints are read
    // after that answer.
    if (_settings.fromLobby) {
        _awaitingAnswer = true;
        return;
    }
    Report();
}

// Prints the result line and sets FINISHED, which on a level from the lobby also frees
// AnswerPopups to close the result popups. Coins and lives are added only in that case.
void LevelRunner::Report() {
    char line[200];
    std::snprintf(line, sizeof line, "result %s turns %d simulated %.3f wall %.3f", ToString(_result), _turn,
                  static_cast<double>(_simulated), _wall);
    std::string text = line;
    if (_settings.fromLobby)
        text += " coins " + std::to_string(DataManager::MyInfo().GetCoin()) + " lives " +
                std::to_string(DataManager::UserInfo().lifeData.life_count);
    Emit(text + "\n");
    _state = LevelRunState::FINISHED;
    ShowMessage(_result == CURRENT_LEVEL_RESULT::SUCCESS ? "Level cleared!" : "Level failed");
}

// Looks at the popup stack first and at the board's own success popup second, and answers nothing
// that is not ready for it.
void LevelRunner::AnswerPopups() {
    IAutoAnswerPopup* popup = AutoAnswerOf(VexaFramework::Popup::PopupManager::Instance()->currentPopup());
    // The success popup is an object of the board scene, not on the popup stack.
    if (!popup && _scene.result && _scene.result->popUpLevelSuccess &&
        _scene.result->popUpLevelSuccess->gameObject()->activeInHierarchy())
        popup = _scene.result->popUpLevelSuccess;
    if (!popup || !popup->IsAnswerable())
        return;
    // The result popups close only once the result line is out, and only on a level from the
    // lobby: then the level leaves for the lobby. On its own the board keeps them on show.
    if (popup->EndsLevel() && (!_settings.fromLobby || _state != LevelRunState::FINISHED))
        return;
    popup->Answer(_settings.acceptOffers);
}

// Ends the run without a result. Nothing is printed here: the reason is kept in _error, with the
// name of an open popup added, while the message on screen shows the reason alone.
void LevelRunner::Stuck(const std::string& why) {
    _error = why;
    if (auto* popup = VexaFramework::Popup::PopupManager::Instance()->currentPopup())
        _error += " (popup on show: " + popup->PopupClassName() + ")";
    _state = LevelRunState::STUCK;
    _simulated = engine::Time::time() - _startTime;
    _wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - _wallStart).count();
    ShowMessage("Stopped: " + why);
}

// A given output function replaces standard output entirely; otherwise the text is written by its
// length and flushed.
void LevelRunner::Emit(const std::string& text) {
    if (_settings.output) {
        _settings.output(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void LevelRunner::DumpTurn() {
    if (_settings.dump)
        Emit(BoardDump::Turn(_turn, *_scene.mapDataManager, *_scene.gameManager));
}

// Creates the message panel on first use and afterwards only changes its text. If the text object
// is gone, a new panel is built.
void LevelRunner::ShowMessage(const std::string& text) {
    if (!_settings.message)
        return;
    if (engine::Text* shown = _message.Get()) {
        shown->set_text(text);
        return;
    }
    engine::GameObject* canvasObject = engine::GameObject::Create("ResultMessage", _scene.root);
    canvasObject->AddComponent<engine::CanvasScaler>();
    canvasObject->AddComponent<engine::Canvas>()->sortingOrder = 20;
    auto* panel = engine::GameObject::Create("Panel", canvasObject)->AddComponent<engine::RectTransform>();
    panel->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    panel->set_pivot({0.5f, 0.5f});
    panel->set_sizeDelta({1100, 260});
    panel->set_anchoredPosition({0, 0});
    auto* background = panel->gameObject()->AddComponent<engine::Image>();
    background->color = {0.08f, 0.09f, 0.14f, 0.9f};
    // Neither panel nor text takes touches, so what lies beneath the message can still be tapped.
    background->raycastTarget = false;
    auto* label =
        engine::GameObject::Create("Text", panel->gameObject())->AddComponent<engine::RectTransform>();
    // Anchors from corner to corner with a size delta of 0 stretch the label over the whole 1100
    // by 260 panel.
    label->SetAnchors({0, 0}, {1, 1});
    label->set_pivot({0.5f, 0.5f});
    label->set_sizeDelta({0, 0});
    label->set_anchoredPosition({0, 0});
    auto* message = label->gameObject()->AddComponent<engine::Text>();
    message->fontSize = 72;
    message->alignment = engine::TextAnchor::MiddleCenter;
    message->raycastTarget = false;
    message->set_text(text);
    _message = message;
}
