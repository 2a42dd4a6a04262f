#pragma once
// One cell of the board. Every level has 81 of them, made by the board construction and kept in
// the registry (MapDataManager). The cell is where the layers of one position meet: its state,
// the block standing on it, the tile under the block, an ice cover over that tile, the hidden
// goal tile of tile mode and the column spawner that may sit on it. Whatever reaches a position
// (a match, a match next door, a blast, an item, a collected sofa) is handed to the cell, which
// decides which layer takes it. The cell also owns the position's lock.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "board/drops/DropFactsTable.h"
#include "board/model/BoardTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "framework/events/Signal.h"

class Block;
class BlockCover;
class BlockSpawner;
class ComboChecker;
class HardItemController;
class IBoardContext;
class Tile;
class TileHideGoal;
namespace engine {
class SpriteRenderer;
}

class TileSlot : public engine::Component {
    // What gravity reads of every cell several times a step, side by side with the state and the
    // spawner below: the position, and what _connectedBlock read at life epoch _occupantEpoch
    // (see connectedBlock).
    int32_t _col = -1;
    int32_t _row = -1;
    mutable Block* _occupant = nullptr;
    mutable uint64_t _occupantEpoch = UINT64_MAX;

public:
    // The board scene the cell belongs to; handed over by the controller that places the cells.
    IBoardContext* context = nullptr;
    TILE_SLOT_STATE currentState = TILE_SLOT_STATE::OPEN;
    BlockSpawner* blockSpawner = nullptr;  // set by the spawner when it attaches
    bool isAlreadyBoomerangTarget = false;
    // Minimum lock time of the cell template: while above 0, UnLock and the end of a timed lock
    // leave the cell locked. Nothing sets it; 0 has no effect.
    float Lock_Duration = 0;

    engine::SpriteRenderer* tileFrame = nullptr;
    engine::SpriteRenderer* innterTile = nullptr;
    std::string bg1 = "tile_bg1";
    std::string bg2 = "tile_bg2";
    bool maskOn = false;  // the sprite mask, on once the cell sleeps

    // The facts of the drop step's tests on this cell, one bit each. The steps read them for
    // every cell several times a fixed step, mostly of blocks at rest; the bits spare them the
    // block and its drop component, which lie elsewhere in memory.
    enum DropFact : uint8_t {
        HAS_BLOCK = 1,       // a block is connected
        OWNS_BLOCK = 2,      // ... and that block's own cell is this one
        CAN_START_DROP = 4,  // ... and it has a drop component whose CanStartDrop holds
        MOVING = 8,          // ... whose IsMoving holds
        NOT_IDLE = 16,       // ... whose drop state is not IDLE
        DROP_ENABLE = 32,    // no block, OPEN, no spawner (BlockDropper::IsDropEnableCell)
        MAY_FALL_INTO = 64,  // SLEEP or DROP_ENABLE (BlockDropper::MayFallInto)
        LOCKED = 128,        // state LOCK
    };
    using DropFactsEntry = ::DropFactsEntry;
    // The registry keeps the entries of its cells side by side, so that a pass over the board
    // reads one small table instead of 81 cells, and the facts as sets of cells (see
    // KeepDropFactsIn).
    using DropFactsTable = ::DropFactsTable;

    uint8_t DropFacts() const {
        if (_dropFacts->epoch != engine::LifeEpoch())
            RefreshDropFacts();
        return _dropFacts->facts;
    }
    // DropFacts of a cell whose entry the caller keeps at hand.
    static uint8_t DropFacts(const TileSlot* cell, const DropFactsEntry* entry) {
        if (entry->epoch != engine::LifeEpoch())
            cell->RefreshDropFacts();
        return entry->facts;
    }
    const DropFactsEntry* dropFactsEntry() const { return _dropFacts; }
    // The table the facts are kept in and their index there; none until the registry gives the
    // cell a place.
    DropFactsTable* dropFactsTable() const { return _dropFactsTable.get(); }
    size_t dropFactsIndex() const { return _dropFactsIndex; }
    // Called by whatever changes this cell's state, block or spawner, or the block's cell, drop
    // state, destination, cover or drop rule.
    void DropFactsChanged() const {
        _dropFacts->epoch = UINT64_MAX;
        if (_dropFactsTable)
            _dropFactsTable->MarkStale(_dropFactsIndex);
    }
    // From now on the facts are kept in `table` at `index` (which no other cell uses); the table
    // lives as long as its last user.
    void KeepDropFactsIn(std::shared_ptr<DropFactsTable> table, size_t index);

    int32_t col() const { return _col; }
    int32_t row() const { return _row; }

    // --- position and look
    void setCoordi(Coordi coordi);
    void ChangeLayer(const std::string& layerName, int32_t order);
    void ChangeAllObjectLayer(const std::string& layerName, int32_t order);
    void ChangeAllObjectPrevLayer();
    void HideBG();

    // --- state
    void Lock();
    void UnLock();
    void LockByTime(float duration);
    void Sleep();
    void Blocking();
    bool IsSleep() const { return currentState == TILE_SLOT_STATE::SLEEP; }

    // --- block
    void AddBlock(Block* block);
    void connectBlock(Block* block);
    Block* disconnectBlock();
    void DestroyBlock();
    bool IsEmpty() const { return connectedBlock() == nullptr; }
    const std::string& code() const;
    const std::string& Matching_code() const;
    // The block's handle read once and kept until a piece's life ends anywhere or the cell's block
    // changes: gravity asks every cell several times a step, and the handle's life record lies
    // elsewhere in memory.
    Block* connectedBlock() const {
        const uint64_t epoch = engine::LifeEpoch();
        if (_occupantEpoch != epoch) {
            _occupant = _connectedBlock.Get();
            _occupantEpoch = epoch;
        }
        return _occupant;
    }
    BlockCover* GetBlockCover() const;
    void AddBlockCover(Block* cover);
    void ChangeBlockByWild(Block* wild, Block* changeBlock);

    // --- tiles
    void AddTile(Tile* tile);
    void AddSplashTile();
    bool IsSplashTile() const;
    void AddTileModeGoalTile(TileHideGoal* tile);
    TileHideGoal* GetTileModeGoalTile() const;
    Tile* GetConnectedTile() const;
    void AddTileCover(Tile* cover);
    Tile* GetConnectedTileCover() const;
    void DisConnectedTile();
    void DisConnectedTileCover();
    void DisConnectTileModeGoalTile();
    // The hidden goal whose area covers this cell (set by the goal for every cell of its area).
    void SetTileModeGoalTile(TileHideGoal* goal);

    // --- routing of what reaches the cell
    void OnMatching(bool UseEffect = true);
    void OnMatchingAround();
    void OnDamageBy(Block* attacker);
    void OnDamageBy(Tile* tile);
    void OnDamgeByItem(HardItemController* item);
    // The one cell event: a block came to rest here, look for a cascade (with this cell).
    VexaFramework::Signal<TileSlot*> COMBO_CHECK_ON_DROP_ARRIVE{this, "combo_check_on_drop_arrive"};
    // Asks for a cascade check at this cell: the level's combo checker is told directly, then
    // whoever else listens for COMBO_CHECK_ON_DROP_ARRIVE. A landing block asks on every bounce
    // step, so the checker is not looked up by the event's name.
    void ComboCheck();
    // The combo checker this cell tells (none: only the event's listeners hear).
    void SetComboChecker(ComboChecker* checker);

    // The key of the cell's lock countdown and the name of every block placed on it.
    const std::string& lockTimerName() const;

    void Awake() override;
    void OnDestroy() override;

private:
    void RefreshDropFacts() const;
    void SetState(TILE_SLOT_STATE state) {
        currentState = state;
        DropFactsChanged();
    }
    void IceRule();
    engine::Routine ClearBoomerangTargetNextFrame();
    void OnTickLockTimer(float remain);
    void RemoveLockTimer();
    void SetOpenUnlessFixed();

    engine::WeakRef<Block> _connectedBlock;
    engine::WeakRef<ComboChecker> _comboChecker;
    engine::WeakRef<Tile> _connectedTile;
    engine::WeakRef<Tile> _connectedTileCover;
    engine::WeakRef<TileHideGoal> _tileModeGoalTile;
    engine::SpriteRenderer* _background = nullptr;
    bool _hasLockTimer = false;
    VexaFramework::Connection _lockTimerTick;
    // Where the drop facts are kept: in the cell itself until the registry gives it a place in
    // its table.
    DropFactsEntry _ownDropFacts;
    DropFactsEntry* _dropFacts = &_ownDropFacts;
    std::shared_ptr<DropFactsTable> _dropFactsTable;
    size_t _dropFactsIndex = 0;
};
