#pragma once
// Turns the player's touches on the board into swaps of two orthogonally neighbouring blocks:
// press a cell and swipe away from it, or press one cell and then press and release a neighbour.
// When both blocks may move it exchanges them, animates the exchange and requests MATCHING; when
// match finding reports no match ("matching_fail") it swaps them back. In the item state the
// released cell goes to the in-level item manager; in the tutorial state only the cells the
// current tutorial step allows can be pressed.
#include <cstdint>
#include <vector>

#include "board/drops/MatchingController.h"
#include "board/model/BoardTypes.h"
#include "board/tiles/TileSlotList.h"
#include "board/turn/IController.h"
#include "engine/core/Component.h"
#include "engine/core/Disposable.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class Block;
class HintController;
class TileSlot;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class InputController : public engine::Component, public IController {
public:
    static constexpr float SWIPE_MIN_DISTANCE = 0.5f;  // times the column interval
    static constexpr float SWIPE_MAX_DISTANCE = 1.5f;
    static constexpr float SWAP_BACK_DURATION = 0.2f;
    static constexpr float TOUCH_SCALE = 1.2f;

    INPUT_STATE CurrentState = INPUT_STATE::LOCK;
    HintController* hintController = nullptr;

    void Init() override {}
    void LevelStart() override;
    void LevelFinish() override;
    void ChangeState(INPUT_STATE state);
    bool TouchEnable() const;
    void HideTouchEffect();
    void OnMatchingFail(const TileSlotList& p);

    // The neighbour a swipe selects from its on-screen angle (0 up, 90 right, clockwise):
    // (45, 135] right, (135, 225] down, (225, 315] left, otherwise up.
    static Coordi GetDirectionByDegree(float degree);
    // Validates the pair and exchanges the blocks when both may move (the swipe, the second
    // press and automatic play all end here).
    void CheckSelectedTiles(TileSlot* first, TileSlot* second);
    static bool IsFarTile(const TileSlot* a, const TileSlot* b);
    bool IsSelectableTile(const TileSlot* cell) const;

    // Pointer handling, one frame at a time (the per-frame stream calls these).
    void OnPress(engine::Vector2 screen);
    void OnRelease(engine::Vector2 screen);
    void OnSwipe(engine::Vector2 screen);

    const std::vector<TileSlot*>& downSelectedTiles() const { return _downSelectedTiles; }
    Block* lastSelectedBlock() const { return _lastSelectedBlock.Get(); }

    InputController() { _downSelectedTiles.reserve(2); }

private:
    void OnFrame();
    TileSlot* GetTileSlotFromRayCast(engine::Vector2 screen) const;
    void SaveDownSelectedTiles(TileSlot* cell);
    bool CheckTutorialBlockSelect(TileSlot* cell) const;
    TileSlot* GetDownSelectedTile() const;
    TileSlot* GetTileByDegree(TileSlot* from, float degree) const;
    void SwapBlockData();
    bool IsSwapEnable() const;
    void PlaySwapTween();
    void PlaySwapEffect(Block* block);
    void ClearSelectInfo();
    void CompleteCurrentTutorial();
    void MatchingCheck();
    void HardItemInput(TileSlot* cell);
    void PlaySwapFailEffect(Block* block);
    void ShowTouchEffect(TileSlot* cell);
    HintController* hint() const;

    engine::Disposable _frameSubscription;
    engine::WeakRef<engine::GameObject> _touchEffect;  // an effect of the pool: a handle
    engine::WeakRef<Block> _lastSelectedBlock;
    TileSlot* _firstTile = nullptr;
    TileSlot* _secondTile = nullptr;
    std::vector<TileSlot*> _downSelectedTiles;
    bool _pressed = false;
    engine::Vector2 _lastPointer;
    engine::WeakRef<MatchingController> _matching;
    VexaFramework::Connection _matchingFail;  // swaps that match nothing
};
