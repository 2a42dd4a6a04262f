#pragma once
// The board's top bar: the level's number (or "EXTRA LEVEL" once the last level was cleared),
// the moves left (a warning label from 5 down), the goals (UIIngameTopGoal), the score, the hard
// level's background and the pause button. It follows the level's moves by subscription and
// plays the count-up of granted moves and the count-down of the moves left on the success popup.
// Registered with the GameManager as an IController; its level start fills the goal part too.
//
//   UIIngameTopController* top = UIIngameTopController::Create(sceneRoot);
//   top->PlayAddMoveEffect(5);            // after five moves were added to the move count
#include <cstdint>

#include "board/turn/IController.h"
#include "engine/core/Component.h"
#include "engine/core/Disposable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class UIIngameTopGoal;
class UIIngameTopScore;
namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class BoardSceneContext;
class IngameDataStorage;

class UIIngameTopController : public engine::Component, public IController {
public:
    static constexpr int32_t WARNING_MOVES = 5;
    static constexpr float MOVE_UP_STEP = 0.25f;
    static constexpr float MOVE_UP_STARS = 0.8f;
    static constexpr float COUNT_DOWN_TIME = 0.75f;
    static inline const char* const COUNT_DOWN_SOUND = "zk_sfx_ui_in_moves_count";

    engine::WeakRef<engine::Text> txtMove, txt5MoveForEffect, NumMoves_MovesUp;
    engine::WeakRef<engine::GameObject> FX_MovesUp_Stars;
    engine::WeakRef<engine::Text> txtLevel;
    engine::WeakRef<engine::Image> bgHardLevel;
    // The season pass's badge: the points a win of this level adds, while a season is held.
    void SetSeasonPassBadge();
    engine::WeakRef<engine::Text> txtSeasonPass;
    engine::WeakRef<engine::GameObject> objectSeasonPass;
    engine::WeakRef<engine::Button> btnPause;  // GameManager::BtnPause
    UIIngameTopGoal* goal = nullptr;
    UIIngameTopScore* score = nullptr;
    // The board scene's services; set in the scene when the bar is made.
    BoardSceneContext* sceneContext = nullptr;

    // The bar on a canvas of its own under `parent`, with its goal part and score.
    static UIIngameTopController* Create(engine::GameObject* parent);

    void Init() override {}
    void LevelStart() override;
    void LevelFinish() override;

    void SetLevel();
    void SetMove();
    void SetHardLevel();
    void ChangeMoveCount();
    // The moves already hold the `k` granted: hides the labels, counts base+1 .. base+k on the
    // count-up label every 0.25 s, then the plain or warning label returns; the stars go at 0.8 s.
    void PlayAddMoveEffect(int32_t k);
    // Counts the moves shown down to 0 over about 0.75 s, one sound a step.
    void DeCreaseMoveCountPerform();
    void ShowTween();

    void Start() override;

private:
    // The scene's level state; null without a scene.
    IngameDataStorage* State() const;

    engine::Disposable _moves;
    engine::Disposable _moveUp;
    engine::Disposable _countDown;
};
