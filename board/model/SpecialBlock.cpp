/*
 * Gives special pieces their common life: the reset when they come from the pool, placement on a
 * cell, delayed steps and the way back to the pool. Steps started with After are counted;
 * LeaveBoard takes the piece off its cell and hides it at once, but the return to the pool waits
 * until the count is zero. A piece placed by an effect ends by releasing its drop lock, whether it
 * gets the cell or not.
 */
#include "board/model/SpecialBlock.h"

#include "board/drops/DropController.h"
#include "board/model/BlockBoard.h"
#include "board/model/BlockCover.h"
#include "board/model/BlockFactory.h"
#include "board/model/IBoardContext.h"
#include "board/model/MapDataManager.h"
#include "board/tiles/TileSlot.h"
#include "board/turn/BoardShaker.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reactive/Observable.h"
#include "engine/render/SpriteRenderer.h"

void SpecialBlock::ShowFromPool() {
    Block::ShowFromPool();
    // The object is used again, so nothing may carry over: with _leaving still set, the end of its
    // first delayed step could send it back to the pool.
    _pending = 0;
    _leaving = false;
    IsWorkingOnCreateAttack = false;
    uniqueID = engine::Time::time() + static_cast<float>(GetInstanceID());
}

void SpecialBlock::SetData(const BlockSpec* spec) {
    Block::SetData(spec);
    _icon = gameObject()->GetComponent<engine::SpriteRenderer>();
}

// The piece itself takes no damage here; only its cover does, and only while the piece stands idle
// on a cell.
void SpecialBlock::OnDamageByItem(HardItemController* controller) {
    if (!_connectedSlot || currentState != BLOCK_STATE::IDLE)
        return;
    if (BlockCover* cover = GetBlockCover())
        cover->OnDamageBy(this);
}

void SpecialBlock::PlaceOnBoard() {
    gameObject()->SetActive(true);
}

void SpecialBlock::PlaceStartItemComplete(TileSlot* slot) {
    if (!slot)
        return;
    slot->DestroyBlock();
    slot->AddBlock(this);
    ShowIcon();
    gameObject()->SetActive(true);
    slot->ComboCheck();
}

void SpecialBlock::PlaceEffectComplete() {
    TileSlot* cell = CellAt(col, row);
    if (cell) {
        Block* there = cell->connectedBlock();
        if (there && there != this)
            there->GiveWayToPlacedPiece(cell, this);
        // Read again, because GiveWayToPlacedPiece may have changed what the cell holds.
        Block* still = cell->connectedBlock();
        if (still && still != this) {
            // Never two pieces on one cell: the piece that stays (covered, held by an effect)
            // keeps the cell, and the new one fires from there instead.
            RemoveDropLock();
            FireInsteadOfPlacing();
            return;
        }
    }
    gameObject()->SetActive(true);
    ShowIcon();
    if (cell) {
        cell->AddBlock(this);
        cell->ComboCheck();
        if (DropController* drop = context ? context->drop() : nullptr)
            drop->execute({});
    }
    // Also reached when there is no cell, so the lock does not stay behind.
    RemoveDropLock();
}

void SpecialBlock::FireInsteadOfPlacing() {
    LeaveBoard();
}

// ---------------------------------------------------------------- timers and leaving

void SpecialBlock::After(float seconds, std::function<void()> fn) {
    ++_pending;
    engine::WeakRef<SpecialBlock> self(this);
    engine::Observable::Timer(seconds)
        .Subscribe([self, fn = std::move(fn)] {
            // The step runs before its count is released. If the only pending step calls
            // LeaveBoard, the count is still 1, so the piece stays out of the pool until the step
            // has ended and ReleasePending brings the count to 0. The weak reference covers a
            // piece that is gone by then.
            fn();
            if (SpecialBlock* piece = self.Get())
                piece->ReleasePending();
        })
        .AddTo(gameObject());
}

void SpecialBlock::ReleasePending() {
    if (_pending > 0)
        --_pending;
    if (_leaving && _pending == 0)
        ReturnToPoolNow();
}

void SpecialBlock::LeaveBoard() {
    DetachFromCell();
    gameObject()->SetActive(false);
    _leaving = true;
    if (_pending == 0)
        ReturnToPoolNow();
}

void SpecialBlock::DetachFromCell() {
    if (!_connectedSlot)
        return;
    // Only this piece's own cell entry: a cell that holds another piece by now keeps it.
    if (_connectedSlot->connectedBlock() == this)
        _connectedSlot->disconnectBlock();
    else
        DisConnectSlot();
}

void SpecialBlock::ReturnToPoolNow() {
    // Cleared first, so a later ReleasePending does not start a second return; IsReturnedPool
    // stops one for a piece already back.
    _leaving = false;
    if (IsReturnedPool)
        return;
    if (BlockFactory* factory = context ? context->blockFactory() : nullptr)
        factory->ReturnBlock(this);
}

// ---------------------------------------------------------------- drop lock

void SpecialBlock::AddDropLock() {
    if (DropController* drop = context ? context->drop() : nullptr)
        drop->AddDropLockObject(this);
}

void SpecialBlock::RemoveDropLock() {
    if (DropController* drop = context ? context->drop() : nullptr)
        drop->RemoveDropLockObject(this);
}

// The returned function may outlive the piece and the controller: it holds a life token and a weak
// reference and does nothing if either object is gone. The controller is the one found at this
// call, not at the later run.
std::function<void()> SpecialBlock::DropLockRelease() const {
    std::shared_ptr<engine::LifeToken> token = Token();
    engine::WeakRef<DropController> dropRef(context ? context->drop() : nullptr);
    return [token, dropRef] {
        if (token->object)
            if (DropController* drop = dropRef.Get())
                drop->RemoveDropLockObject(token->object);
    };
}

// ---------------------------------------------------------------- board helpers

MapDataManager* SpecialBlock::Map() {
    return MapDataManager::Instance();
}

TileSlot* SpecialBlock::CellAt(int32_t c, int32_t r) {
    MapDataManager* map = Map();
    return map ? map->getTileSlot(c, r) : nullptr;
}

bool SpecialBlock::IsSplashCell(const TileSlot* cell) {
    MapDataManager* map = Map();
    return map && cell && map->IsSplashTile(cell);
}

void SpecialBlock::ShakeBoard(ShakeType type) {
    if (BlockBoard* board = BlockBoard::Instance())
        if (board->boardShaker)
            board->boardShaker->Shake(type);
}

void SpecialBlock::HitCell(TileSlot* cell, Block* attacker, bool paint) {
    if (!cell)
        return;
    // Painted first, so the damage meets a cell that has already been given its splash.
    if (paint)
        cell->AddSplashTile();
    cell->OnDamageBy(attacker);
}
