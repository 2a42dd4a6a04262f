#pragma once
// The drop component of one block: decides where it falls (straight down, or one cell
// diagonally down to the left or right), moves it once per fixed step with acceleration and a
// speed cap, keeps it from running into the block below, lands it with a damped bounce, and can
// be paused for a time. The drop step drives it through three entries per fixed step.
//
// Positions are board coordinates (the block's local position under the board root): the cell
// (c, r) lies at (c, r), row 0 at the bottom.
#include <cstdint>
#include <string>

#include "board/model/BoardTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "framework/events/Signal.h"

class Block;
class IngameConfig;
class MapDataManager;
class TileSlot;

class BlockDropper : public engine::Component {
public:
    // Read freely; written only through ChangeDropState and the drop's own steps.
    BLOCK_DROP_STATE currentDropState = BLOCK_DROP_STATE::IDLE;
    float velocity = 0;
    float lastVelocity = 0;
    float defaultSpeed = 1.2f;

    BLOCK_DROP_STATE CurrentDropState() const { return currentDropState; }
    TileSlot* destTileSlot() const { return _destTileSlot; }
    BLOCK_DROP_DIRECTION dropDirection() const { return _drop_direction; }
    int32_t bounceCount() const { return _bounceCount; }

    bool CanStartDrop() const;
    // False for a block at rest (IDLE, no destination), for which a movement step does nothing.
    bool IsMoving() const { return currentDropState != BLOCK_DROP_STATE::IDLE || _destTileSlot; }
    void CheckBasicDirectionDropOnUpdate();
    void CheckDiaDirectionDropOnUpdate();
    // The diagonal check after its coin: the side drawn first, then the other. The drop step
    // calls it itself for a block in its own cell once it has drawn the coin and found a
    // drop-enable cell diagonally below (the test that CheckDiaDirectionDropOnUpdate makes).
    bool TrySlidesAfterDraw(bool rightFirst);
    void MoveDrop();
    void OnDropUpdate() { MoveDrop(); }

    bool CheckBasicDirectionDrop();
    bool LeftSideDropCheck() { return SideDropCheck(-1); }
    bool RightSideDropCheck() { return SideDropCheck(+1); }
    bool CheckDrop();
    void SetDrop(TileSlot* destTile, BLOCK_DROP_DIRECTION direction, float velocity);

    void DropPause();
    void DropPause(float duration);
    void DropRestart();
    void ChangeDropState(BLOCK_DROP_STATE state);
    void OnReturnToPool();

    // A cell that exists, holds no block, is OPEN and carries no spawner.
    static bool IsDropEnableCell(const TileSlot* cell);
    // The cell directly below a block lets a straight fall start: sleeping (falls pass through
    // it) or drop-enable. When it does not, CheckBasicDirectionDrop fails at once.
    static bool MayFallInto(const TileSlot* below);

    void Awake() override;
    void OnDestroy() override;

private:
    // Every change of the drop state or the destination goes through these, so that the block's
    // cell reads its drop facts again (TileSlot::DropFacts).
    void SetState(BLOCK_DROP_STATE state);
    void SetDestination(TileSlot* cell);
    bool SideDropCheck(int32_t side);
    bool CheckOnMyLine(const TileSlot* own) const;
    bool CheckOnNextToLine(const TileSlot* side) const;
    bool TrySlides();
    void Advance();
    void Arrive();
    void Bounce();
    void CompleteLanding();
    void OnTickLockTimer(float remain);
    void RemovePauseTimer();
    const std::string& pauseKey();

    // The fall and bounce tunables, looked up again only once a piece's life has ended anywhere
    // (a live instance stays the instance until then): every falling or bouncing block reads
    // them at each step.
    const IngameConfig* Config();

    // The registry of cells of the block's board scene.
    MapDataManager* Map() const;

    engine::Vector3 position() const;
    void set_position(engine::Vector3 p);

    Block* _connectedBlock = nullptr;  // the block on this object
    TileSlot* _destTileSlot = nullptr;
    engine::Vector2 _destPos;
    BLOCK_DROP_DIRECTION _drop_direction = BLOCK_DROP_DIRECTION::UNDER;
    int32_t _bounceCount = 0;
    Coordi _currentCoordiOnDrop;
    bool _foundWater = false;
    // Whether _connectedBlock is a flamingo, for the block it was worked out for (a type never
    // changes, so the test is made once rather than on every step of the bring-down mode).
    const Block* _flamingoTestedFor = nullptr;
    bool _isFlamingo = false;
    bool _hasPauseTimer = false;
    VexaFramework::Connection _pauseTimerTick;
    std::string _pauseKey;
    const IngameConfig* _config = nullptr;
    uint64_t _configEpoch = UINT64_MAX;
};
