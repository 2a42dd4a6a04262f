#pragma once
// The base of every piece that fires: rocket, TNT, UFO, boomerang and the combinations. It gives
// them a colour of their own, an identity for the wind-press rule, and the operations through
// which the board makes them fire, places them and lets them combine; it also owns the last step
// of placing a special block on its cell, which is the same for every kind.
//
// A special block reaches the board in three ways: made by the player's swap (it fires its
// creation attack at once through OnCreateAttack, waits as a standby block and is placed by the
// drop step through PlayPlaceReadyEffect and PlaceOnBoard), made in a cascade (put on its cell by
// the creation step), or placed by a start booster (PlaceOnBoardByStartItem). Each way ends in
// PlaceEffectComplete.
//
// Timers and hits of a piece. A piece's pending hits run on timers bound to its own object
// (After). A piece that leaves the board while some are still pending (LeaveBoard) is taken off
// its cell and hidden at once, and goes back to the pool only when the last one has run: until
// then the pool cannot hand the object out as another piece, so those hits keep this piece (its
// kind, direction and uniqueID) as their attacker.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "board/model/Block.h"
#include "engine/core/Object.h"

class TileSlot;
class MapDataManager;
enum class ShakeType : int32_t;

class SpecialBlock : public Block {
public:
    SpecialBlock* AsSpecialBlock() override { return this; }
    // Identity of this use of the object (game time + instance id), for the wind-press rule.
    float uniqueID = 0;
    // True while the creation attack still runs; the drop step places no standby block from
    // this one on while it is set.
    bool IsWorkingOnCreateAttack = false;

    const std::string& Matching_Code() const override { return _matching_code; }
    void ShowFromPool() override;
    void SetData(const BlockSpec* spec) override;
    // Only a cover on the piece takes an item's hit, and only while the piece is idle on a cell.
    void OnDamageByItem(HardItemController* controller) override;
    void OnDamageBy(Block* block) override {}

    virtual void Run() { currentState = BLOCK_STATE::ON_ATTACK; }
    virtual void Run(int32_t col, int32_t row) { currentState = BLOCK_STATE::ON_ATTACK; }
    virtual void SetMatchingCode(const std::string& code) { _matching_code = code; }
    virtual void PlayCreateEffect() {}
    virtual void PlayPlaceReadyEffect() {}
    virtual void PlaceOnBoardByStartItem() {}
    virtual void PlaceOnBoard();
    virtual void PlaceStartItemComplete(TileSlot* slot);
    // Puts the piece on the cell at its column and row, dealing first with whatever has come to
    // stand there meanwhile, then releases the piece's drop lock.
    virtual void PlaceEffectComplete();
    virtual void OnCreateAttack() {}
    virtual void Attack() { currentState = BLOCK_STATE::ON_ATTACK; }
    virtual void Attack(int32_t col, int32_t row) { Attack(); }

    // What the board's steps hand to particular kinds; the other kinds ignore it. A rocket's
    // direction (GetDirection is COL for any other kind); the rocket-with-boomerang's rocket
    // direction; a combination's source blocks and cells; a UFO combination's feed block; a TNT's
    // second blast when a new piece needs its cell.
    virtual BLOCK_ROCKET_DIRECTION GetDirection() const { return BLOCK_ROCKET_DIRECTION::COL; }
    virtual void SetDirection(BLOCK_ROCKET_DIRECTION dir) {}
    virtual void SetRocketDirection(BLOCK_ROCKET_DIRECTION direction) {}
    virtual void SetMixTargetBlocks(Block* selectedBlock, Block* subBlock) {}
    virtual void SetMixTargetSlots(TileSlot* selSlot, TileSlot* subSlot) {}
    virtual void SetFeeds(Block* feedBlock, TileSlot* feedSlot) {}
    virtual void ForceBoomWhenSuper() {}
    // True for a combination of two special blocks (they share one class and no kind).
    virtual bool IsCombination() const { return false; }

    // Hits still planned by this piece (timers of After that have not run).
    int32_t PendingCount() const { return _pending; }
    // True between LeaveBoard and the return to the pool.
    bool IsLeavingBoard() const { return _leaving; }

protected:
    // Whatever stood on the cell could not be moved off it (a covered block, a piece held by an
    // effect, a bring-down item): the piece fires from its position instead of taking the cell.
    virtual void FireInsteadOfPlacing();

    // Runs `fn` `seconds` later on a timer bound to this life of the piece (a delay of 0 runs in
    // the next frame). While it is pending a piece that has left the board stays out of the pool.
    void After(float seconds, std::function<void()> fn);
    // Off its cell (when it stands on one) and hidden; back to the pool once nothing is pending.
    void LeaveBoard();
    // Off its cell, without touching a piece the cell may hold by now instead of this one.
    void DetachFromCell();

    void AddDropLock();
    void RemoveDropLock();
    // A release of this piece's drop lock that may run after the piece has gone back to the pool
    // (the lock is counted per object, whatever life the object is in by then).
    std::function<void()> DropLockRelease() const;

    static MapDataManager* Map();
    static TileSlot* CellAt(int32_t col, int32_t row);
    // The cell is painted for the splash rules: a splash level, a splash tile, no obstacle on it.
    static bool IsSplashCell(const TileSlot* cell);
    static void ShakeBoard(ShakeType type);
    // The hit of a cell with an attacker, painted first when `paint` is set.
    static void HitCell(TileSlot* cell, Block* attacker, bool paint = false);

    std::string _matching_code;

private:
    void ReleasePending();
    void ReturnToPoolNow();

    int32_t _pending = 0;
    bool _leaving = false;
};

// True for a combination of two special blocks (false for no piece and for any other piece).
inline bool IsCombinationPiece(const Block* block) {
    const SpecialBlock* special = SpecialOf(block);
    return special && special->IsCombination();
}
