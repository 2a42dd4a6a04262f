/*
 * Plays a range of levels one after another as a state machine that Update drives each frame:
 * auto-test lobby, fetch, start, board and back to a lobby. Fetched hands the level record to the
 * lobby, and the maker from BoardTool, when the board calls it, moves the run from STARTING to
 * ON_BOARD. A level is closed by Record and then Advance, in that order, since Record reads the
 * level and pass that Advance changes. The _recorded flag is shared by the runner's output
 * callback and Update, so that a level does not get two lines.
 */
#include "debug/tools/AutoTestRun.h"

#include <cstdio>

#include "data/DataManager.h"
#include "data/defines/EnumSceneNames.h"
#include "data/scenes/SceneController.h"
#include "debug/LevelRunner.h"
#include "debug/tools/LobbySceneAutoTest.h"
#include "debug/tools/TestLevelService.h"
#include "economy/LifeSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/popups/PopupManager.h"
#include "level/flow/IngameDataStorage.h"
#include "level/flow/NestwellGlobalDataStorage.h"
#include "level/popups/IAutoAnswerPopup.h"

namespace {

bool SceneSettled(EnumSceneNames scene) {
    engine::World& world = engine::World::Current();
    return world.activeSceneName() == ToSceneName(scene) && !world.sceneLoading() &&
           !VexaFramework::SceneController::IsSwitching();
}

}  // namespace

std::string AutoTestLevelResult::Line() const {
    return "level " + std::to_string(level) + " result " + result + " turns " + std::to_string(turns) +
           " moves " + std::to_string(moves) + " coins " + std::to_string(coins) + " lives " +
           std::to_string(lives);
}

AutoTestRun* AutoTestRun::Begin(const AutoTestRange& range) {
    // Refused before anything is changed, so a bad range such as 5 to 4 leaves a run in progress
    // alone.
    if (range.from < 1 || range.to < range.from || range.repeat < 1)
        return nullptr;
    // A new run takes the place of the last one on the same object.
    AutoTestRun* run = Current();
    if (!run) {
        engine::GameObject* holder = engine::GameObject::Create("AutoTestRun");
        engine::World::Current().DontDestroyOnLoad(holder);
        run = holder->AddComponent<AutoTestRun>();
    }
    // The component may be a reused one, so its old results and position are cleared. `output` is
    // kept, and a redirection therefore outlives Begin.
    run->_range = range;
    run->_results.clear();
    run->_runIndex = 0;
    run->_recorded = false;
    run->_level = range.from;
    run->_pass = 1;
    run->Enter(Stage::TO_LOBBY);
    return run;
}

AutoTestRun* AutoTestRun::Current() {
    return engine::World::Current().FindObjectOfType<AutoTestRun>();
}

IngameScene::ToolMaker AutoTestRun::BoardTool(IngameScene::ToolMaker otherwise) {
    // The choice is made when the board calls the maker, not at registration, so one registration
    // serves levels with and without a run.
    return [otherwise = std::move(otherwise)]() -> IBoardSceneTool* {
        if (AutoTestRun* run = Current(); run && run->_stage == Stage::STARTING)
            return run->MakeRunner();
        return otherwise ? otherwise() : nullptr;
    };
}

IBoardSceneTool* AutoTestRun::MakeRunner() {
    LevelRunSettings settings;
    settings.autoplay = true;
    settings.answerPopups = true;
    settings.fromLobby = true;
    settings.message = false;
    settings.turnTimeout = _range.stageTimeout;
    // With seed 100, levels 3 to 4 played twice use 100, 101, 102 and 103, so the second pass over
    // a level gets another seed than the first. The unsigned sum wraps past its top.
    if (_range.seed)
        settings.reseed = *_range.seed + static_cast<uint32_t>(_runIndex);
    engine::WeakRef<AutoTestRun> self(this);
    // The runner's own result line is replaced by the run's line for the level.
    settings.output = [self](const std::string& text) {
        AutoTestRun* run = self.Get();
        // rfind from position 0 tests the prefix. The runner's other lines are dropped, and so is
        // a result that arrives after the level was already recorded.
        if (!run || text.rfind("result ", 0) != 0 || run->_recorded)
            return;
        const LevelRunner* runner = engine::World::Current().FindObjectOfType<LevelRunner>();
        const IngameDataStorage* storage = IngameDataStorage::Instance();
        const bool won = text.rfind("result SUCCESS", 0) == 0;
        run->Record(won ? "SUCCESS" : "FAIL", runner ? runner->turns() : 0,
                    storage ? storage->moveCount.Value() : 0);
    };
    // Leaving STARTING ends its timeout, and a further call of the maker falls through to
    // `otherwise` instead of making a second runner.
    Enter(Stage::ON_BOARD);
    return LevelRunner::Tool(std::move(settings))();
}

void AutoTestRun::Update() {
    switch (_stage) {
        case Stage::TO_LOBBY:
            // Back from a level (or from anywhere the tester started): through the lobby to the
            // auto-test lobby, which starts the next level.
            if (SceneSettled(EnumSceneNames::_2_Lobby_AutoTest) && LobbySceneAutoTest::Find())
                Enter(Stage::FETCH);
            else if (!VexaFramework::SceneController::IsSwitching() &&
                     !engine::World::Current().sceneLoading() &&
                     engine::World::Current().activeSceneName() !=
                         ToSceneName(EnumSceneNames::_2_Lobby_AutoTest) &&
                     StageSeconds() > 1)
                VexaFramework::SceneController::SwitchScene(EnumSceneNames::_2_Lobby_AutoTest);
            break;
        case Stage::FETCH: {
            // Set before the request, because a reply is taken only in FETCHING and one delivered
            // inside Fetch would otherwise be lost.
            Enter(Stage::FETCHING);
            engine::WeakRef<AutoTestRun> self(this);
            const int32_t level = _level;
            TestLevelService::Instance()->Fetch(level, [self](const TestLevelService::Reply& reply) {
                if (AutoTestRun* run = self.Get(); run && run->_stage == Stage::FETCHING)
                    run->Fetched(reply.level ? &*reply.level : nullptr);
            });
            break;
        }
        case Stage::STARTING:
            // The level-start popup is answered as a player who starts without boosters.
            if (IAutoAnswerPopup* popup =
                    AutoAnswerOf(VexaFramework::Popup::PopupManager::Instance()->currentPopup());
                popup && popup->IsAnswerable() && !popup->EndsLevel())
                popup->Answer(false);
            break;
        case Stage::ON_BOARD: {
            const LevelRunner* runner = engine::World::Current().FindObjectOfType<LevelRunner>();
            if (runner && runner->state() == LevelRunState::STUCK && !_recorded) {
                Record("STUCK", runner->turns(),
                       IngameDataStorage::Instance() ? IngameDataStorage::Instance()->moveCount.Value() : 0);
                Enter(Stage::LEAVING);
                VexaFramework::SceneController::SwitchScene(EnumSceneNames::_2_Lobby_AutoTest);
                break;
            }
            if (SceneSettled(EnumSceneNames::_2_Lobby)) {
                // A level left without a result (the tester quit it) counts as not ended.
                if (!_recorded)
                    Record("STUCK", 0, 0);
                Advance();
            }
            break;
        }
        case Stage::LEAVING:
            if (SceneSettled(EnumSceneNames::_2_Lobby_AutoTest) || SceneSettled(EnumSceneNames::_2_Lobby))
                Advance();
            break;
        case Stage::FETCHING:
        case Stage::DONE:
            break;
    }
    // Tested after the switch, so a stage entered in this frame starts with a fresh clock. With
    // the default of 300, a start or fetch is given up once more than 300 seconds have passed.
    if ((_stage == Stage::STARTING || _stage == Stage::FETCHING) && StageSeconds() > _range.stageTimeout) {
        Record(_stage == Stage::STARTING ? "STUCK" : "MISSING", 0, 0);
        Advance();
    }
}

void AutoTestRun::Fetched(const LevelData* record) {
    if (!record) {
        Record("MISSING", 0, 0);
        Advance();
        return;
    }
    LobbySceneAutoTest* lobby = LobbySceneAutoTest::Find();
    // The lobby can be gone by the time the reply comes. Nothing is recorded and _level stays, so
    // TO_LOBBY leads to a new fetch of the same level.
    if (!lobby) {
        Enter(Stage::TO_LOBBY);
        return;
    }
    // The testers' lives: a run never stops for want of one.
    if (LifeSystem* lives = LifeSystem::Instance();
        lives && lives->IsInitialised() && !lives->IsAbleToStartGame())
        lives->UpdateMaxLife();
    // Entered before StartLevel, so that a board tool asked for during that call already finds
    // STARTING.
    Enter(Stage::STARTING);
    lobby->StartLevel(*record);
}

void AutoTestRun::Record(const std::string& result, int32_t turns, int32_t moves) {
    AutoTestLevelResult line;
    line.level = _level;
    line.repeat = _pass;
    line.result = result;
    line.turns = turns;
    line.moves = moves;
    line.coins = DataManager::MyInfo().GetCoin();
    line.lives = LifeSystem::Instance() ? LifeSystem::Instance()->CurrentLifeCount() : 0;
    _results.push_back(line);
    _recorded = true;
    Emit(line.Line());
}

// Levels advance first and passes second: 3 to 4 with repeat 2 plays 3, 4, 3, 4 as run indexes 0
// to 3.
void AutoTestRun::Advance() {
    _recorded = false;
    ++_runIndex;
    if (_level < _range.to) {
        ++_level;
    } else if (_pass < _range.repeat) {
        ++_pass;
        _level = _range.from;
    } else {
        // DONE comes before the summary, so an output handler that receives it already sees
        // finished() as true.
        Enter(Stage::DONE);
        Emit(SummaryLine());
        return;
    }
    if (NestwellGlobalDataStorage* store = NestwellGlobalDataStorage::Instance())
        store->AutoCurrentRepeatCount = _pass;
    Enter(Stage::TO_LOBBY);
}

bool AutoTestRun::allEnded() const {
    for (const AutoTestLevelResult& r : _results)
        if (r.result != "SUCCESS" && r.result != "FAIL")
            return false;
    return true;
}

// MISSING counts as stuck, so won, lost and stuck add up to runs. `levels` is the width of the
// range: 3 to 4 played twice gives levels 2 runs 4.
std::string AutoTestRun::SummaryLine() const {
    int32_t won = 0, lost = 0, stuck = 0;
    for (const AutoTestLevelResult& r : _results) {
        if (r.result == "SUCCESS")
            ++won;
        else if (r.result == "FAIL")
            ++lost;
        else
            ++stuck;
    }
    return "autotest levels " + std::to_string(_range.to - _range.from + 1) + " runs " +
           std::to_string(_results.size()) + " won " + std::to_string(won) + " lost " + std::to_string(lost) +
           " stuck " + std::to_string(stuck);
}

std::string AutoTestRun::StatusLine() const {
    if (finished())
        return SummaryLine();
    return "Running level " + std::to_string(_level) + " (" + std::to_string(_range.from) + " to " +
           std::to_string(_range.to) + "), pass " + std::to_string(_pass) + " of " +
           std::to_string(_range.repeat);
}

void AutoTestRun::Emit(const std::string& line) {
    if (output) {
        output(line);
    } else {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
}

// Stage changes go through here because the clock for StageSeconds must restart with each.
// Unscaled time keeps the limits independent of the game speed.
void AutoTestRun::Enter(Stage stage) {
    _stage = stage;
    _stageStart = engine::World::Current().time().unscaledTime;
}

float AutoTestRun::StageSeconds() const {
    return engine::World::Current().time().unscaledTime - _stageStart;
}
