/*
 * Keeps one position's state, lock and contents in step and passes hits on to them. State is
 * written through SetState and the block link through connectBlock and disconnectBlock, so that
 * cached drop facts are dropped with each change. Blocks and tiles are held by weak handles, so
 * methods fetch them anew and test for null. A timed lock runs in TimeManager under the cell's
 * object name, which is why setCoordi has to come before it.
 */
#include "board/tiles/TileSlot.h"

#include "board/drops/BlockDropper.h"
#include "board/drops/ComboChecker.h"
#include "board/model/Block.h"
#include "board/model/BlockBoard.h"
#include "board/model/BlockCover.h"
#include "board/model/BlockFactory.h"
#include "board/model/IBoardContext.h"
#include "board/model/ILevelPlay.h"
#include "board/model/IMatchingAroundObs.h"
#include "board/tiles/Tile.h"
#include "board/tiles/TileFactory.h"
#include "board/tiles/TileHideGoal.h"
#include "board/tiles/TileSplash.h"
#include "board/turn/LogicDispatcher.h"
#include "data/defines/GameDefine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/services/TimeManager.h"

using VexaFramework::TimeManager;

namespace {
const std::string kEmpty;

bool IsBoomerang(const Block* b) {
    return IsPieceKind(b, PIECE_KIND::BOOMERANG);
}
}  // namespace

void TileSlot::Awake() {
    _background = gameObject()->GetComponent<engine::SpriteRenderer>();
}

void TileSlot::OnDestroy() {
    RemoveLockTimer();
    if (_dropFactsTable)
        _dropFactsTable->Forget(_dropFactsIndex, this);
}

void TileSlot::setCoordi(Coordi coordi) {
    _col = coordi.col;
    _row = coordi.row;
    // The name doubles as the lock timer's key, so the coordinates must not change during a
    // countdown: RemoveLockTimer would look for the new name. Cell (3,4) is named "3_4" and, its
    // sum 7 being odd, takes bg2.
    gameObject()->set_name(std::to_string(_col) + "_" + std::to_string(_row));
    if (innterTile)
        innterTile->sprite = (((_col + _row) % 2 != 0) ? bg2 : bg1);
}

const std::string& TileSlot::lockTimerName() const {
    return gameObject()->name();
}

void TileSlot::ChangeLayer(const std::string& layerName, int32_t order) {
    if (_background) {
        _background->SetSorting(layerName, order);
    }
    if (innterTile) {
        innterTile->SetSorting(layerName, order + 1);
    }
}

void TileSlot::ChangeAllObjectLayer(const std::string& layerName, int32_t order) {
    if (Tile* cover = GetConnectedTileCover())
        cover->ChangeLayer(layerName, order + 1);
    if (Block* block = connectedBlock()) {
        block->ChangeLayer(layerName, order + 2);
        if (BlockCover* blockCover = block->GetBlockCover())
            blockCover->ChangeLayer(layerName, order + 3);
    }
}

void TileSlot::ChangeAllObjectPrevLayer() {
    ChangeLayer("Tile", 0);
    if (Tile* tile = GetConnectedTile())
        tile->ChangePrevLayer();
    if (Tile* cover = GetConnectedTileCover())
        cover->ChangePrevLayer();
    if (Block* block = connectedBlock()) {
        block->ChangePrevLayer();
        if (BlockCover* blockCover = block->GetBlockCover())
            blockCover->ChangePrevLayer();
    }
}

void TileSlot::HideBG() {
    if (innterTile)
        innterTile->set_enabled(false);
    if (tileFrame)
        tileFrame->set_enabled(false);
}

// ---------------------------------------------------------------- state

void TileSlot::Lock() {
    // SLEEP and BLOCKING outrank locking: a cell in either state keeps it through Lock, UnLock and
    // LockByTime.
    if (currentState == TILE_SLOT_STATE::SLEEP || currentState == TILE_SLOT_STATE::BLOCKING)
        return;
    SetState(TILE_SLOT_STATE::LOCK);
}

void TileSlot::UnLock() {
    if (currentState == TILE_SLOT_STATE::SLEEP || currentState == TILE_SLOT_STATE::BLOCKING)
        return;
    if (Lock_Duration > 0)
        return;
    SetState(TILE_SLOT_STATE::OPEN);
}

void TileSlot::SetOpenUnlessFixed() {
    UnLock();
}

// Locks at once and makes the countdown last at least `duration`; a shorter request does not cut a
// longer one. With 0.5 left, a call with 0.3 leaves the countdown alone and one with 0.8 refreshes
// it to 0.8.
void TileSlot::LockByTime(float duration) {
    if (currentState == TILE_SLOT_STATE::SLEEP || currentState == TILE_SLOT_STATE::BLOCKING)
        return;
    SetState(TILE_SLOT_STATE::LOCK);
    const std::string& key = lockTimerName();
    if (!TimeManager::Contain(key)) {
        TimeManager::Add(key, duration, 0.1f);
        _lockTimerTick =
            TimeManager::AddTickListener(key, this, [this](float remain) { OnTickLockTimer(remain); });
        _hasLockTimer = true;
        return;
    }
    if (duration > TimeManager::getRemainTime(key))
        TimeManager::RefreshTime(key, duration);
}

void TileSlot::OnTickLockTimer(float remain) {
    if (remain > 0) {
        // Each tick locks again, so an UnLock during the countdown holds only until the next tick.
        // A cell put to sleep or blocked meanwhile keeps that state, yet its timer is still
        // removed at the end.
        if (currentState != TILE_SLOT_STATE::SLEEP && currentState != TILE_SLOT_STATE::BLOCKING)
            SetState(TILE_SLOT_STATE::LOCK);
        return;
    }
    SetOpenUnlessFixed();
    RemoveLockTimer();
}

void TileSlot::RemoveLockTimer() {
    if (!_hasLockTimer)
        return;
    _hasLockTimer = false;
    const std::string& key = lockTimerName();
    _lockTimerTick.Disconnect();
    TimeManager::Remove(key);
}

void TileSlot::Sleep() {
    SetState(TILE_SLOT_STATE::SLEEP);
    maskOn = true;
    HideBG();
}

void TileSlot::Blocking() {
    SetState(TILE_SLOT_STATE::BLOCKING);
    gameObject()->SetActive(false);
}

// ---------------------------------------------------------------- block

void TileSlot::RefreshDropFacts() const {
    // Builds the bits from nothing and stamps them with the current life epoch, which keeps them
    // valid until the epoch moves or DropFactsChanged resets the stamp. An idle block that owns
    // its link and may start a drop gives 1 + 2 + 4 = 7; an empty OPEN cell without a spawner
    // gives 32 + 64 = 96.
    uint8_t facts = 0;
    if (Block* b = connectedBlock()) {
        facts |= HAS_BLOCK;
        if (b->getConnectedSlot() == this)
            facts |= OWNS_BLOCK;
        if (const BlockDropper* dropper = b->dropper) {
            if (dropper->CanStartDrop())
                facts |= CAN_START_DROP;
            if (dropper->IsMoving())
                facts |= MOVING;
            if (dropper->currentDropState != BLOCK_DROP_STATE::IDLE)
                facts |= NOT_IDLE;
        }
    } else if (currentState == TILE_SLOT_STATE::OPEN && !blockSpawner) {
        facts |= DROP_ENABLE;
    }
    if (currentState == TILE_SLOT_STATE::SLEEP || (facts & DROP_ENABLE))
        facts |= MAY_FALL_INTO;
    if (currentState == TILE_SLOT_STATE::LOCK)
        facts |= LOCKED;
    _dropFacts->facts = facts;
    _dropFacts->epoch = engine::LifeEpoch();
}

void TileSlot::KeepDropFactsIn(std::shared_ptr<DropFactsTable> table, size_t index) {
    if (!table || index >= table->entries.size())
        return;
    _dropFactsTable = std::move(table);
    _dropFactsIndex = index;
    // A raw pointer into the table: the shared_ptr above keeps the table alive, but its entries
    // must not move while a cell uses them.
    _dropFacts = &_dropFactsTable->entries[index];
    _dropFactsTable->Keep(index, this);
    DropFactsChanged();
}

void TileSlot::AddBlock(Block* block) {
    if (!block)
        return;
    if (block->code() == "0") {
        gameObject()->SetActive(false);
        SetState(TILE_SLOT_STATE::BLOCKING);
        return;
    }
    // Opens the cell whatever its state was, LOCK and SLEEP included, so a lock meant to last has
    // to be set after the block is added.
    SetState(TILE_SLOT_STATE::OPEN);
    block->col = _col;
    block->row = _row;
    // The parent comes first because a local position is relative to it. Copying the cell's
    // position fits, since LevelStart puts the cells under the board as well.
    if (BlockBoard* board = context ? context->board() : nullptr)
        block->gameObject()->transform().SetParent(&board->gameObject()->transform(), false);
    block->gameObject()->transform().set_localPosition(gameObject()->transform().localPosition());
    connectBlock(block);
}

void TileSlot::connectBlock(Block* block) {
    _connectedBlock = block;
    // The life epoch has not moved, so without this reset connectedBlock() could go on returning
    // the former block.
    _occupantEpoch = UINT64_MAX;
    DropFactsChanged();
    if (!block)
        return;
    block->ConnectSlot(this);
}

Block* TileSlot::disconnectBlock() {
    Block* block = connectedBlock();
    _connectedBlock.Reset();
    _occupantEpoch = UINT64_MAX;
    DropFactsChanged();
    // A block that has already connected to another cell keeps that link; only a link back to this
    // cell is cut.
    if (block && block->getConnectedSlot() == this)
        block->DisConnectSlot();
    return block;
}

void TileSlot::DestroyBlock() {
    Block* block = disconnectBlock();
    if (!block)
        return;
    if (BlockFactory* factory = context ? context->blockFactory() : nullptr)
        factory->ReturnBlock(block);
}

const std::string& TileSlot::code() const {
    Block* block = connectedBlock();
    return block ? block->code() : kEmpty;
}

const std::string& TileSlot::Matching_code() const {
    Block* block = connectedBlock();
    return block ? block->Matching_Code() : kEmpty;
}

BlockCover* TileSlot::GetBlockCover() const {
    Block* block = connectedBlock();
    return block ? block->GetBlockCover() : nullptr;
}

void TileSlot::AddBlockCover(Block* cover) {
    auto* blockCover = CoverOf(cover);
    if (!blockCover)
        throw std::invalid_argument("TileSlot::AddBlockCover: " + (cover ? cover->code() : "none") +
                                    " is not a cover");
    // A cover sits on a block, not on the cell, so an empty cell is first given a random one.
    if (IsEmpty()) {
        if (BlockFactory* factory = context ? context->blockFactory() : nullptr)
            AddBlock(factory->GetRandomGeneralBlock());
    }
    if (Block* block = connectedBlock())
        block->AddBlockCover(blockCover);
}

void TileSlot::ChangeBlockByWild(Block* wild, Block* changeBlock) {
    BlockCover* keptCover = nullptr;
    if (Block* old = connectedBlock()) {
        keptCover = old->GetBlockCover();
        // The cover is taken off before the old block is hit, so that it is no longer attached to
        // that block and can go onto the new one.
        if (keptCover) {
            old->DisconnectBlockCover();
            if (BlockBoard* board = context ? context->board() : nullptr)
                keptCover->gameObject()->transform().SetParent(&board->gameObject()->transform(), true);
        }
        old->OnDamageBy(wild);
    }
    AddBlock(changeBlock);
    if (keptCover && keptCover->IsMatchingBlock()) {
        AddBlockCover(keptCover);
        OnDamageBy(wild);
    }
}

// ---------------------------------------------------------------- tiles

void TileSlot::AddTile(Tile* tile) {
    if (!tile)
        return;
    tile->gameObject()->transform().SetParent(&gameObject()->transform(), false);
    tile->gameObject()->transform().set_localPosition({0, 0, 0});
    // Set before the two calls below, so that whatever the tile does there already finds it
    // through GetConnectedTile.
    _connectedTile = tile;
    tile->ConnecTileSlot(this);
    tile->OnAttchedTile(this);
}

bool TileSlot::IsSplashTile() const {
    return IsTileKind(GetConnectedTile(), TILE_KIND::SPLASH);
}

void TileSlot::AddSplashTile() {
    if (currentState == TILE_SLOT_STATE::SLEEP || currentState == TILE_SLOT_STATE::BLOCKING)
        return;
    if (IsSplashTile())
        return;
    // An empty cell can be painted, and so can one whose block is a UFO or a matching block,
    // provided no cover lies on it.
    if (Block* block = connectedBlock()) {
        if (block->Kind() != PIECE_KIND::UFO && !block->IsMatchingBlock())
            return;
        if (block->GetBlockCover())
            return;
    }
    TileFactory* factory = context ? context->tileFactory() : nullptr;
    if (!factory)
        return;
    AddTile(factory->GetTileByName(GameDefine::TILE_SPLASH_CODE));
    if (ILevelPlay* storage = LogicDispatcher::Level())
        storage->CollectGoal(GameDefine::TILE_SPLASH_CODE, true);
}

Tile* TileSlot::GetConnectedTile() const {
    return _connectedTile.Get();
}
Tile* TileSlot::GetConnectedTileCover() const {
    return _connectedTileCover.Get();
}
TileHideGoal* TileSlot::GetTileModeGoalTile() const {
    return _tileModeGoalTile.Get();
}
void TileSlot::DisConnectedTile() {
    _connectedTile.Reset();
}
void TileSlot::DisConnectedTileCover() {
    _connectedTileCover.Reset();
}
void TileSlot::DisConnectTileModeGoalTile() {
    _tileModeGoalTile.Reset();
}
void TileSlot::SetTileModeGoalTile(TileHideGoal* goal) {
    _tileModeGoalTile = goal;
}

void TileSlot::AddTileModeGoalTile(TileHideGoal* tile) {
    _tileModeGoalTile = tile;
    AddTile(tile);
}

void TileSlot::AddTileCover(Tile* cover) {
    if (!cover)
        return;
    cover->gameObject()->transform().SetParent(&gameObject()->transform(), false);
    cover->gameObject()->transform().set_localPosition({0, 0, 0});
    _connectedTileCover = cover;
    cover->ConnecTileSlot(this);
}

// ---------------------------------------------------------------- routing

void TileSlot::IceRule() {
    Tile* cover = GetConnectedTileCover();
    if (!cover)
        return;
    Block* block = connectedBlock();
    // The tile cover is hit when the cell is empty or holds a matching block without a cover of
    // its own; a covered or non-matching block shields it.
    if (!block || (!block->GetBlockCover() && block->IsMatchingBlock()))
        cover->OnDamage(nullptr);
}

void TileSlot::OnMatching(bool UseEffect) {
    // Has to run before the block is told: the match could remove the block or its cover, and the
    // tile cover would then lose its shield within the same hit.
    IceRule();
    if (Block* block = connectedBlock())
        block->OnMatching(UseEffect);
}

void TileSlot::OnMatchingAround() {
    Block* block = connectedBlock();
    if (!block)
        return;
    BlockCover* cover = block->GetBlockCover();
    // A cover that listens for neighbouring matches takes the event alone; if it does not listen,
    // the block beneath is asked.
    if (IMatchingAroundObs* around = cover ? cover->AsMatchingAroundObs() : nullptr) {
        around->OnMatchingAround();
        return;
    }
    if (IMatchingAroundObs* around = block->AsMatchingAroundObs())
        around->OnMatchingAround();
}

void TileSlot::OnDamageBy(Block* attacker) {
    IceRule();
    if (Block* block = connectedBlock())
        block->OnDamageBy(attacker);
    // The target mark stays up for the rest of this frame and is cleared in the next, so code that
    // reads it until then still sees the cell as taken.
    if (attacker && IsBoomerang(attacker))
        StartCoroutine(ClearBoomerangTargetNextFrame());
}

engine::Routine TileSlot::ClearBoomerangTargetNextFrame() {
    co_await engine::NextFrame();
    isAlreadyBoomerangTarget = false;
}

void TileSlot::OnDamageBy(Tile* tile) {
    // Damage from a tile leaves the tile cover alone and reaches the block without an attacker, so
    // Block::OnDamageBy has to accept null.
    if (Block* block = connectedBlock())
        block->OnDamageBy(nullptr);
}

void TileSlot::OnDamgeByItem(HardItemController* item) {
    IceRule();
    // Tested after IceRule, so an item can still hit the tile cover of a sleeping cell but not its
    // block.
    if (currentState == TILE_SLOT_STATE::SLEEP)
        return;
    if (Block* block = connectedBlock())
        block->OnDamageByItem(item);
}

void TileSlot::ComboCheck() {
    if (ComboChecker* checker = _comboChecker.Get())
        checker->OnBlockArriveDropHandler(this);
    COMBO_CHECK_ON_DROP_ARRIVE.Emit(this);
}

void TileSlot::SetComboChecker(ComboChecker* checker) {
    _comboChecker = checker;
}
