#pragma once
// A tester's run of a range of levels through the lobby: levels `from` to `to`, the whole range
// `repeat` times. Each level is fetched from the test level service, started from the auto-test
// lobby through the ordinary level-start popup (a life spent, the start reported), played by
// automatic play on the board and ended there (the end reported), and the lobby comes back before
// the next one. The run keeps the testers' lives topped up: a run that finds no life to spend
// refills them first, as the auto-test lobby's test button does.
//
// One line per level played, and a summary when the range is done:
//
//   level 3 result SUCCESS turns 12 moves 8 coins 640 lives 5
//   autotest levels 60 runs 180 won 150 lost 28 stuck 2
//
// The result is SUCCESS or FAIL for a level that ended, STUCK for one that did not (a turn that
// never completed, no swap to play, a level start that never reached the board) and MISSING for
// a level the service has no record of. The run lives on an object kept across scenes, made by
// the auto-test panel's start button (or `nestwell --autotest`); the board scene asks it for the
// level runner of the level it plays (BoardTool).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "level/flow/IngameScene.h"

struct LevelData;

struct AutoTestRange {
    int32_t from = 1;
    int32_t to = 1;
    int32_t repeat = 1;
    // The first run's random seed (the next runs take one more each); none: the game's own.
    std::optional<uint32_t> seed;
    // Game seconds a level may take to reach the board, or a turn to complete, before the run
    // counts as stuck.
    float stageTimeout = 300;
};

struct AutoTestLevelResult {
    int32_t level = 0;
    int32_t repeat = 1;  // which pass over the range
    std::string result;  // SUCCESS, FAIL, STUCK or MISSING
    int32_t turns = 0;
    int32_t moves = 0;  // moves left at the end
    int64_t coins = 0;  // the player's coins once the end was applied
    int32_t lives = 0;

    std::string Line() const;
};

class AutoTestRun : public engine::Component {
public:
    // Makes the run (replacing one in progress) on an object kept across scenes. A range whose
    // end lies before its start, or a repeat below 1, is refused (null).
    static AutoTestRun* Begin(const AutoTestRange& range);
    // The run in progress (or finished and not yet dismissed), or null.
    static AutoTestRun* Current();
    // The board scene's tool: the level runner of the run's level while a run is on (automatic
    // play, the level-flow popups answered, the end awaited), else `otherwise`'s.
    static IngameScene::ToolMaker BoardTool(IngameScene::ToolMaker otherwise);

    const AutoTestRange& range() const { return _range; }
    const std::vector<AutoTestLevelResult>& results() const { return _results; }
    bool finished() const { return _stage == Stage::DONE; }
    // Every level played ended with a result.
    bool allEnded() const;
    std::string SummaryLine() const;
    // What the run is doing now, for the auto-test lobby's status line.
    std::string StatusLine() const;
    int32_t currentLevel() const { return _level; }
    int32_t currentRepeat() const { return _pass; }

    // Where the lines go; standard output when empty.
    std::function<void(const std::string&)> output;

    void Update() override;

private:
    enum class Stage : int32_t { TO_LOBBY, FETCH, FETCHING, STARTING, ON_BOARD, LEAVING, DONE };

    IBoardSceneTool* MakeRunner();
    void Fetched(const LevelData* record);
    void Record(const std::string& result, int32_t turns, int32_t moves);
    void Advance();
    void Emit(const std::string& line);
    void Enter(Stage stage);
    float StageSeconds() const;

    AutoTestRange _range;
    std::vector<AutoTestLevelResult> _results;
    Stage _stage = Stage::TO_LOBBY;
    int32_t _level = 1;
    int32_t _pass = 1;
    int32_t _runIndex = 0;
    bool _recorded = false;
    float _stageStart = 0;
};
