#pragma once
// One level played from the command line, in the window or headless: the board scene built for
// a record (with its top bar), its appearing and first fill, then the player's swaps, a list of scripted
// swaps (replay) and/or automatic play, with a text dump of the board after the first fill and after every
// turn, and one result line when the level ends:
//
//   turn 0 moves 20            (BoardDump blocks, when `dump` is set)
//   ...
//   result SUCCESS turns 14 simulated 61.317 wall 0.052
//
// A tool of the board scene `Ingame_LandScape` (IngameScene::Register with LevelRunner::Tool: the
// scene brings the record from the level store); tests and benchmarks may also call Create in a
// world of their own. A turn is complete when the turn step has marked it so, no drop
// step is running and no delayed step is pending; only then is the next swap played.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/model/BoardTypes.h"
#include "data/records/LevelData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "level/flow/BoardScene.h"
#include "level/flow/IBoardSceneTool.h"
#include "level/flow/IngameScene.h"

class AutoTestInputController;
enum class CURRENT_LEVEL_RESULT : int32_t;
namespace engine {
class Text;
}

struct SwapMove {
    Coordi first;
    Coordi second;
};

struct LevelRunSettings {
    LevelData level;                        // for Create; the board scene brings its own
    const BlockContent* content = nullptr;  // for Create; must outlive the run
    bool autoplay = false;                  // automatic play makes every move after the swaps
    std::vector<SwapMove> swaps;            // played in turn after the first fill
    bool dump = false;                      // a BoardDump block after the first fill and each turn
    bool message = true;                    // a plain message on the screen when the level ends
    bool appear = true;                     // the board's appearing before the first fill
    bool interactive = false;               // the player swaps too (the window): never idle
    // Where the dump blocks and the result line go; standard output when empty.
    std::function<void(const std::string&)> output;
    // The level flow's popups on the board (the continue offers, pause) are answered as a player
    // who declines would (or takes the offers he can pay for, with `acceptOffers`), so that a
    // lost level ends with its result. The popups that end the level are left on show.
    bool answerPopups = false;
    bool acceptOffers = false;
    // The level was started from the lobby: the result line waits for the answer of the
    // level-end report and ends with " coins C lives L" (the player's balance and lives once it
    // was applied), and with `answerPopups` the result popup is closed only after that line,
    // which lets the level go back to the lobby.
    bool fromLobby = false;
    // Game seconds a turn (or the first fill) may take before the run counts as stuck.
    float turnTimeout = 300;
    // When set, the random source is seeded again as the board scene is made, so that a level
    // reached through the login and the lobby (whose frames depend on the server's answers)
    // plays the same for a seed.
    std::optional<uint32_t> reseed;
};

enum class LevelRunState : int32_t {
    FILLING = 0,   // the board appears and fills, up to the first completed turn
    PLAYING = 1,   // turns go on
    IDLE = 2,      // nothing left to play: no scripted swap and no automatic play
    FINISHED = 3,  // the level has its result
    STUCK = 4,     // a turn did not complete, or automatic play found no swap (see error())
};

class LevelRunner : public engine::Component, public IBoardSceneTool {
public:
    // The runner as a tool of the board scene: every load of the scene gets one with these
    // settings (their record and content are the scene's own; it always appears).
    static IngameScene::ToolMaker Tool(LevelRunSettings settings);

    // Builds the board scene in the current world and starts the level. Throws DataError for a
    // record that cannot be played (nothing is left half-built in that case only when the caller
    // checked the record first with LevelDataParser::Validate).
    static LevelRunner* Create(LevelRunSettings settings);

    LevelRunState state() const { return _state; }
    bool done() const { return _state >= LevelRunState::IDLE; }
    CURRENT_LEVEL_RESULT result() const { return _result; }
    const std::string& error() const { return _error; }
    int32_t turns() const { return _turn; }
    float simulatedSeconds() const { return _simulated; }
    double wallSeconds() const { return _wall; }
    BoardScene& scene() { return _scene; }
    AutoTestInputController* autoPlayer() const { return _autoPlayer; }
    const LevelRunSettings& settings() const { return _settings; }

    // The turn is complete and the board at rest: the moment a next swap may be played.
    bool TurnSettled() const;

    // Takes the built scene (before its level starts): the automatic player, the result hook.
    void OnBoardSceneBuilt(BoardScene& scene) override;

    void Update() override;

private:
    void OnResult(CURRENT_LEVEL_RESULT result);
    void AnswerPopups();
    void Report();
    void PassItemTutorial();
    void PlayNext();
    // Automatic play through the level's tutorial: taps message steps away, swaps action steps.
    void PlayTutorialStep();
    void Emit(const std::string& text);
    void DumpTurn();
    void Stuck(const std::string& why);
    void ShowMessage(const std::string& text);

    LevelRunSettings _settings;
    BoardScene _scene;
    AutoTestInputController* _autoPlayer = nullptr;
    engine::WeakRef<engine::Text> _message;
    LevelRunState _state = LevelRunState::FILLING;
    CURRENT_LEVEL_RESULT _result{};
    std::string _error;
    size_t _nextSwap = 0;
    int32_t _turn = 0;
    bool _awaitingAnswer = false;
    int32_t _tutorialSwapTried = -1;
    int32_t _answersAtStart = 0;
    bool _turnPending = true;  // the first fill, then each swap, until its dump is out
    float _startTime = 0;
    float _turnStart = 0;
    float _simulated = 0;
    double _wall = 0;
    std::chrono::steady_clock::time_point _wallStart;
};
