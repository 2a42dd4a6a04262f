#pragma once
// The testers' cheat panel of the board screen: the game speed in steps of 0.5, the dynamic move
// balancing probed for a level and a streak, the moves cut to 1, the level cleared, and special
// blocks, obstacles and covers dropped onto fixed cells. A tool of the board scene: every board
// scene of a debug build gets one, shown by its "Cheat" button in the screen's corner (the
// panel itself starts hidden).
//
// Pieces are placed the board's own way: the old piece goes back to the factory and the new one
// stands under the board at the cell's position, connected to the cell; covers go on the cell's
// block (a cell without one first gets a random coloured block). An obstacle named by its kind
// alone ("obr") comes with one hit point ("obr1"); a code this game has no piece for is refused
// with a message instead of a crash.
#include <cstdint>
#include <string>
#include <vector>

#include "board/model/BoardTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "level/flow/BoardScene.h"
#include "level/flow/IBoardSceneTool.h"
#include "level/flow/IngameScene.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class NumberField;
class Block;

class IngameCheat : public engine::Component, public IBoardSceneTool {
public:
    // The slowest speed the down button goes to: a speed of 0 would stop the board for good.
    static constexpr float kSlowest = 0.5f;

    static IngameScene::ToolMaker Tool();

    void OnBoardSceneBuilt(BoardScene& scene) override;
    void Start() override;

    void Show();
    void Hide();
    bool shown() const;

    void GameSpeedDown();
    void GameSpeedUp();
    // Logs the balanced move count for the level and continue count of the two fields.
    int32_t SetDynamicMoveCountWhenFail();
    int32_t SetDynamicMoveCountWhenSuccess();
    void MoveCountTo3();
    void LevelClear();
    void CreateBoomerang();
    void CreateUFO();
    void CreateTNT();
    void CreateRocket();
    void CreateCement();
    void CreateCushion();
    void CreateRope();
    void CreateAcrylic();
    void CreatePudding();

    // The speed line: "speed:\n" and the time scale.
    static std::string SpeedText(float timeScale);
    const std::string& lastMessage() const { return _message; }

    engine::WeakRef<engine::Text> txtCurrentTimeScale;
    engine::WeakRef<NumberField> inputLevel, inputContinueCount;

private:
    int32_t DynamicMoveCount(bool fail);
    // Places a piece of `code` on each cell; special pieces take `colour` (and a rocket lies in a
    // row). False, with the message shown, when the game cannot make the piece.
    bool Place(const std::string& code, const std::vector<Coordi>& cells, const std::string& colour = {});
    bool Cover(const std::string& code, Coordi cell);
    // A piece of `code`, or of its one-hit form (`code` + "1": an obstacle's code carries its hit
    // points); null, with the message shown, when the game makes neither.
    Block* MakePiece(const std::string& code);
    void RefreshSpeed();
    void Say(const std::string& text);

    BoardScene _scene;
    engine::WeakRef<engine::GameObject> _panel;
    engine::WeakRef<engine::Text> _messageText;
    std::string _message;
};
