/*
 * Fires a boomerang at one cell and damages it when the flight time is over. Both Run forms go
 * through Launch, which picks and marks a target, starts the flight effect, takes the piece off
 * its cell and hides it; a timer then calls Attack, which hits the target and returns the piece to
 * the factory. The state moves from IDLE or SUPER to ON_ATTACK and is reset only on return to the
 * pool, so one piece fires once per use. The drop lock is held from launch to hit, so the board
 * does not settle under a boomerang in flight. The target methods form a chain: the mode's own
 * choice first, then the default order.
 */
#include "blocks/special/BlockBoomerang.h"

#include "blocks/GeneralBlock.h"
#include "blocks/obstacles/BlockFlamingo.h"
#include "blocks/special/BlockMix.h"
#include "board/content/BlockSpec.h"
#include "board/effects/BoardSound.h"
#include "board/effects/Effector.h"
#include "board/effects/GoalFlights.h"
#include "board/model/BlockBoard.h"
#include "board/model/BlockCover.h"
#include "board/model/BlockFactory.h"
#include "board/model/BlockObstacle.h"
#include "board/model/BoardRandom.h"
#include "board/model/IBoardContext.h"
#include "board/model/ILevelPlay.h"
#include "board/model/MapDataManager.h"
#include "board/tiles/Tile.h"
#include "board/tiles/TileHideCover.h"
#include "board/tiles/TileSlot.h"
#include "board/turn/LogicDispatcher.h"
#include "data/defines/GameDefine.h"
#include "engine/core/GameObject.h"
#include "framework/effects/BezierMoveTween.h"
#include "framework/util/CollectionUtil.h"

namespace {
const std::string kPlaceEffect = "FX_Block_B";
const std::string kActionEffect = "FX_Block_BAction";

// True while the goal belongs to the level and still needs pieces. An empty goal code or a missing
// level counts as not open.
bool IsOpenGoal(const ILevelPlay* storage, const std::string& goal) {
    return storage && !goal.empty() && storage->IsGoalBlock(goal) && !storage->IsCollectingComplete(goal);
}
}  // namespace

void BlockBoomerang::ShowFromPool() {
    SpecialBlock::ShowFromPool();
    gameObject()->transform().set_localScale({1, 1, 1});
}

// The code selects the icon and is also part of the effect triggers and the goal code, so it must
// be set before the piece fires. With code "1" the icon is "B_1"; an empty code is stored but
// leaves the icon as it was.
void BlockBoomerang::SetMatchingCode(const std::string& code) {
    _matching_code = code;
    if (!code.empty())
        Block::SetIcon("B_" + code);
}

void BlockBoomerang::OnDamageBy(Block* block) {
    // A cover that takes the hit shields the boomerang. A piece in SUPER ignores damage, though
    // Launch accepts that state, so it can still be fired by a direct Run.
    if (CheckBlockCoverOnDamage(block) || currentState == BLOCK_STATE::SUPER)
        return;
    Run();
}

void BlockBoomerang::OnMatching(bool useEffect) {
    if (CheckBlockCoverOnMatching())
        return;
    Run();
}

void BlockBoomerang::OnReturnToPool() {
    SpecialBlock::OnReturnToPool();
    // Back to IDLE, or Launch would refuse the piece on its next use.
    currentState = BLOCK_STATE::IDLE;
    _targetSlot = nullptr;
    _targetBlock.Reset();
    _placeEffect.Reset();
}

std::string BlockBoomerang::BoomerangGoalCode() const {
    return code() + "_" + _matching_code;
}

void BlockBoomerang::Run() {
    Launch(_connectedSlot, true);
}

void BlockBoomerang::Run(int32_t c, int32_t r) {
    Launch(CellAt(c, r), false);
}

void BlockBoomerang::Launch(TileSlot* launchCell, bool fromOwnCell) {
    // Refuses a second launch while one is under way, for example when a match and a blast reach
    // the piece in the same turn. A covered piece does not fire either.
    if ((currentState != BLOCK_STATE::IDLE && currentState != BLOCK_STATE::SUPER) || GetBlockCover())
        return;
    // Set before anything else, so a hit arriving during the steps below cannot launch it again.
    currentState = BLOCK_STATE::ON_ATTACK;
    _targetSlot = nullptr;
    _targetBlock.Reset();
    // The choice starts from the cell the piece stands on, even when the launch cell is a
    // different one, so that its own cell can be left out.
    _targetSlot = GetTargetBYOrderOfpriority(_connectedSlot);
    if (_targetSlot)
        if (Block* block = _targetSlot->connectedBlock()) {
            // Marked at once, before the flight, so that another boomerang launched in the next
            // 0.7 seconds picks something else. Attack takes the mark off again.
            block->WasBooTargeted(true);
            _targetBlock = block;
        }
    // Without a launch cell the piece's own column and row stand in, so Attack still gets a
    // position for its splash test.
    const int32_t launchCol = launchCell ? launchCell->col() : col;
    const int32_t launchRow = launchCell ? launchCell->row() : row;
    CreateActionEffect(launchCell, launchCol, launchRow);
    // Must come before DetachFromCell, because the flight to the goal icon starts from
    // _connectedSlot.
    if (fromOwnCell)
        Collecting();
    DetachFromCell();
    gameObject()->SetActive(false);
    if (fromOwnCell)
        BoardSound::Play(SHOOT_SOUND);
}

void BlockBoomerang::CreateActionEffect(TileSlot* launchCell, int32_t launchCol, int32_t launchRow) {
    // Released at the start of Attack. It is taken even if no effect can be had, because the timer
    // below runs in either case.
    AddDropLock();
    BlockBoard* board = context ? context->board() : nullptr;
    engine::Transform* parent = board ? &board->gameObject()->transform() : nullptr;
    const engine::Vector3 from = launchCell ? launchCell->gameObject()->transform().localPosition()
                                            : gameObject()->transform().localPosition();
    if (Effector* fx = SpecialBlockEffects::Take(kActionEffect, parent, from)) {
        SpecialBlockEffects::PlayAndReturn(kActionEffect, fx, "Block_BAction_" + _matching_code);
        // The mover stays on the pooled effect, so it is looked up first and added only the first
        // time.
        BezierMoveTween* mover = fx->gameObject()->GetComponent<BezierMoveTween>();
        if (!mover)
            mover = fx->gameObject()->AddComponent<BezierMoveTween>();
        // World positions, since the effect hangs under the board and the target cell may have
        // another parent. With no target the curve ends where it starts.
        const engine::Vector3 start = fx->gameObject()->transform().position();
        const engine::Vector3 end = _targetSlot ? _targetSlot->gameObject()->transform().position() : start;
        mover->PlayBezier(start, end, FLIGHT_HEIGHT, FLIGHT_TIME, {}, FLIGHT_MID_RATE, true);
    }
    // The hit follows the flight's time, not the effect object, which goes back to its pool
    // when its own animation ends.
    After(FLIGHT_TIME, [this, launchCol, launchRow] { Attack(launchCol, launchRow); });
}

void BlockBoomerang::Attack(int32_t c, int32_t r) {
    RemoveDropLock();
    TileSlot* target = _targetSlot;
    // A target block still on the board is hit where it stands now: a paused block may have
    // taken the cell below it meanwhile, and the block that then took its old cell was never
    // aimed at. A target that is gone leaves its cell as the target.
    if (Block* aimed = _targetBlock.Get())
        if (TileSlot* now = aimed->getConnectedSlot(); now && now != target) {
            // The hit moves with the block, so the old cell is freed for other boomerangs.
            if (target)
                target->isAlreadyBoomerangTarget = false;
            target = now;
        }
    if (target) {
        // Locked for 0.2 seconds before the damage, so the lock is already in place when the hit
        // clears the cell.
        target->LockByTime(TARGET_LOCK_TIME);
        // Paint is carried over only if the launch cell was painted, so a boomerang fired from a
        // dry cell only does damage.
        if (IsSplashCell(CellAt(c, r)))
            target->AddSplashTile();
        target->OnDamageBy(this);
    }
    // Copied first, because ReturnBlock can lead to OnReturnToPool, which clears the member, and
    // the mark still has to come off the block at the end.
    engine::WeakRef<Block> targetBlock = _targetBlock;
    _targetSlot = nullptr;
    _targetBlock.Reset();
    // The hit may already have sent this piece back, and it must not be returned twice. It is made
    // active again first because Launch had hidden it.
    if (!IsReturnedPool) {
        gameObject()->SetActive(true);
        if (BlockFactory* factory = context ? context->blockFactory() : nullptr)
            factory->ReturnBlock(this);
    }
    if (Block* block = targetBlock.Get())
        block->WasBooTargeted(false);
}

// Counts the goal in the level right away, while the flight to the icon is only for show. A
// boomerang whose colour is not a goal does neither.
void BlockBoomerang::Collecting() {
    ILevelPlay* storage = LogicDispatcher::Level();
    const std::string goal = BoomerangGoalCode();
    if (!storage || !storage->IsGoalBlock(goal))
        return;
    storage->CollectGoal(goal, false);
    MoveToGoalIcon();
}

void BlockBoomerang::MoveToGoalIcon() {
    const std::string goal = BoomerangGoalCode();
    GoalFlights::FlyFromCell(goal, _connectedSlot, goal);
}

// Sends out a second boomerang of the same colour from this one's position. It is given a place
// but no cell, and uses the Run form that does not count a goal, so the pair does not add an extra
// piece to the count.
void BlockBoomerang::OnCreateAttack() {
    BlockFactory* factory = context ? context->blockFactory() : nullptr;
    if (!factory)
        return;
    auto* second = PieceAs<BlockBoomerang>(factory->GetBlock(GameDefine::BOOMERANG), PIECE_KIND::BOOMERANG);
    if (!second)
        return;
    // Under the board at this one's place: the two go back to the pool at different times.
    if (BlockBoard* board = context ? context->board() : nullptr)
        second->gameObject()->transform().SetParent(&board->gameObject()->transform(), false);
    if (TileSlot* key = CellAt(col, row))
        second->gameObject()->transform().set_localPosition(key->gameObject()->transform().localPosition());
    // Position and colour have to be set before Run, which uses them for the splash test, the
    // launch cell and the effect trigger.
    second->col = col;
    second->row = row;
    second->SetMatchingCode(_matching_code);
    second->Run(col, row);
    second->ChangeLayer("Effect2", 0);
}

// First half of the placing. The effect is held between the two calls and the drop lock stays on:
// with colour "1" this plays "Block_B_1a", and PlaceOnBoard goes on with "Block_B_1b".
void BlockBoomerang::PlayPlaceReadyEffect() {
    AddDropLock();
    TileSlot* cell = CellAt(col, row);
    _placeEffect =
        SpecialBlockEffects::TakeHeld(kPlaceEffect, cell ? &cell->gameObject()->transform() : nullptr);
    SpecialBlockEffects::PlayKeep(_placeEffect.Get(), "Block_B_" + _matching_code + "a");
}

void BlockBoomerang::PlaceOnBoard() {
    BoardSound::Play(RECREATION_SOUND);
    TileSlot* cell = CellAt(col, row);
    // A bring-down item already holds the cell, so the boomerang cannot settle there and fires at
    // once. The placing lock and the held effect are given up first; the launch takes a drop lock
    // of its own.
    if (cell && PieceAs<BlockFlamingo>(cell->connectedBlock(), PIECE_KIND::FLAMINGO)) {
        RemoveDropLock();
        SpecialBlockEffects::Return(_placeEffect);
        Run(col, row);
        return;
    }
    if (Effector* fx = _placeEffect.Get())
        SpecialBlockEffects::PlayAndReturn(kPlaceEffect, fx, "Block_B_" + _matching_code + "b");
    // Lets go of the handle, as PlayAndReturn now sees to the effect's return.
    _placeEffect.Reset();
    After(PLACE_DELAY, [this] { PlaceEffectComplete(); });
}

// ---------------------------------------------------------------- target choice

TileSlot* BlockBoomerang::DrawFrom(const std::vector<TileSlot*>& cells) {
    if (cells.empty())
        return nullptr;
    // Relies on Range leaving out its upper bound: for 3 cells the index has to be 0, 1 or 2.
    return cells[static_cast<size_t>(BoardRandom::Range(0, static_cast<int32_t>(cells.size())))];
}

// Tests the block and the cell mark, then turns down a block whose goal is already met, so a hit
// is not spent on it. Without a level that last test is skipped.
bool BlockBoomerang::CanTargetBlock(const TileSlot* cell) {
    const Block* block = cell ? cell->connectedBlock() : nullptr;
    if (!block || block->WasBooTargeted() || !block->CanBoomerangTarget() || cell->isAlreadyBoomerangTarget)
        return false;
    const ILevelPlay* storage = LogicDispatcher::Level();
    return !(storage && storage->IsCollectingComplete(block->GoalCode()));
}

// The same tests as CanTargetBlock, made on the cover, so a cell can qualify through its cover
// when the block beneath does not.
bool BlockBoomerang::CanTargetBlockCover(const TileSlot* cell) {
    const BlockCover* cover = cell ? cell->GetBlockCover() : nullptr;
    if (!cover || cover->WasBooTargeted() || !cover->CanBoomerangTarget() || cell->isAlreadyBoomerangTarget)
        return false;
    const ILevelPlay* storage = LogicDispatcher::Level();
    return !(storage && storage->IsCollectingComplete(cover->GoalCode()));
}

bool BlockBoomerang::CanTargetTile(const TileSlot* cell) {
    const Tile* tile = cell ? cell->GetConnectedTile() : nullptr;
    // A cell without a tile passes, since no tile is there to object.
    return !tile || tile->CanBoomerangTarget();
}

// The first mode that holds wins, so the order of these tests matters if a level reports more than
// one. Each mode method falls back to the default order when it finds nothing.
TileSlot* BlockBoomerang::GetTargetBYOrderOfpriority(TileSlot* own) const {
    const ILevelPlay* storage = LogicDispatcher::Level();
    if (storage) {
        if (storage->IsSpashMode())
            return GetSplashModeTarget(own);
        if (storage->IsBringDownMode())
            return GetBringDownTarget(own);
        if (storage->IsTileMode())
            return GetTileModeTarget(own);
        if (storage->IsCollectMode())
            return GetCollectingModeTarget(own);
    }
    return GetDefaultModeTarget(own);
}

TileSlot* BlockBoomerang::GetSplashModeTarget(TileSlot* own) const {
    MapDataManager* map = Map();
    // Only a boomerang standing on a painted cell can carry paint, so from a dry cell the default
    // order is used.
    if (!map || !IsSplashCell(CellAt(col, row)))
        return GetDefaultModeTarget(own);
    std::vector<TileSlot*> candidates;
    for (TileSlot* cell : map->mapTileSlot1D()) {
        // Leaves out cells that are painted, not open or already aimed at, and those holding a
        // combination piece, which is about to act itself.
        if (cell == own || map->IsSplashTile(cell) || cell->currentState != TILE_SLOT_STATE::OPEN ||
            cell->isAlreadyBoomerangTarget || !CanTargetTile(cell) ||
            IsCombinationPiece(cell->connectedBlock()))
            continue;
        candidates.push_back(cell);
    }
    TileSlot* target = DrawFrom(candidates);
    if (!target)
        return GetDefaultModeTarget(own);
    // The cell is marked, not just its block, because an unpainted cell can be a target with no
    // block on it.
    target->isAlreadyBoomerangTarget = true;
    return target;
}

TileSlot* BlockBoomerang::GetBringDownTarget(TileSlot* own) const {
    MapDataManager* map = Map();
    if (!map)
        return GetDefaultModeTarget(own);
    std::vector<TileSlot*> items;
    std::vector<TileSlot*> covered;
    for (TileSlot* cell : map->mapTileSlot1D()) {
        Block* block = cell->connectedBlock();
        if (!PieceAs<BlockFlamingo>(block, PIECE_KIND::FLAMINGO))
            continue;
        items.push_back(cell);
        if (block->GetBlockCover())
            covered.push_back(cell);
    }
    // Shuffled so that the first cell to pass the tests is a random one, not always the first in
    // map order.
    VexaFramework::CollectionUtil::Shuffle(items);
    VexaFramework::CollectionUtil::Shuffle(covered);
    // A covered item comes first, because its cover has to go before the item can move.
    for (TileSlot* cell : covered)
        if (CanTargetBlock(cell))
            return cell;
    // Walks down the item's column from just below it to row 0, so the nearest hittable block is
    // cleared first. For an item at row 3 the rows tried are 2, 1 and 0; if none will do, the next
    // item is tried.
    for (TileSlot* item : items)
        for (int32_t r = item->row() - 1; r >= 0; --r) {
            TileSlot* below = map->getTileSlot(item->col(), r);
            if (below && below != own && CanTargetTile(below) && CanTargetBlock(below))
                return below;
        }
    return GetDefaultModeTarget(own);
}

TileSlot* BlockBoomerang::GetTileModeTarget(TileSlot* own) const {
    MapDataManager* map = Map();
    if (!map)
        return GetDefaultModeTarget(own);
    std::vector<TileSlot*> lastHit;
    std::vector<TileSlot*> others;
    for (TileSlot* cell : map->mapTileSlot1D()) {
        auto* cover = TileAs<TileHideCover>(cell->GetConnectedTileCover(), TILE_KIND::HIDE_COVER);
        if (!cover || cell == own)
            continue;
        // A cell whose block another boomerang is heading for is passed over, so the flights
        // spread across the covers.
        if (Block* block = cell->connectedBlock(); block && block->WasBooTargeted())
            continue;
        (cover->hp() == 1 ? lastHit : others).push_back(cell);
    }
    // Covers with one hit point left come first, since this hit finishes them. With covers at 1, 2
    // and 2 the choice is always the first of these.
    if (TileSlot* target = DrawFrom(lastHit))
        return target;
    if (TileSlot* target = DrawFrom(others))
        return target;
    return GetDefaultModeTarget(own);
}

TileSlot* BlockBoomerang::GetCollectingModeTarget(TileSlot* own) const {
    MapDataManager* map = Map();
    const ILevelPlay* storage = LogicDispatcher::Level();
    if (!map || !storage)
        return GetDefaultModeTarget(own);
    std::vector<TileSlot*> candidates;
    for (TileSlot* cell : map->mapTileSlot1D()) {
        Block* block = cell->connectedBlock();
        if (!block || cell == own || !block->specData || block->WasBooTargeted() ||
            cell->isAlreadyBoomerangTarget)
            continue;
        const std::string& goal = block->specData->goal_code;
        // Find gives null for a goal that is not tracked, so the pointer is tested before the
        // count. Pieces with a goal that has no pieces left to collect are skipped.
        const int32_t* remaining = storage->collectGoals().Find(goal);
        if (goal.empty() || !storage->goalBlocks().Contains(goal) || !remaining || *remaining <= 0)
            continue;
        candidates.push_back(cell);
    }
    if (TileSlot* target = DrawFrom(candidates))
        return target;
    return GetDefaultModeTarget(own);
}

// Each step is tried only when the one before finds no cell. The result can still be null on a
// board with no other block, and Launch accepts that.
TileSlot* BlockBoomerang::GetDefaultModeTarget(TileSlot* own) const {
    if (TileSlot* t = GetGoalTarget(own))
        return t;
    if (TileSlot* t = GetObstacleTarget(own))
        return t;
    if (TileSlot* t = GetGenralBlockTarget(own))
        return t;
    if (TileSlot* t = GetSpecialBlockTarget(own))
        return t;
    return GetRandomTarget(own);
}

TileSlot* BlockBoomerang::GetGoalTarget(TileSlot* own) const {
    MapDataManager* map = Map();
    const ILevelPlay* storage = LogicDispatcher::Level();
    if (!map || !storage)
        return nullptr;
    std::vector<TileSlot*> obstacles;
    std::vector<TileSlot*> specials;
    std::vector<TileSlot*> generals;
    for (TileSlot* cell : map->mapTileSlot1D()) {
        Block* block = cell->connectedBlock();
        if (!block || cell == own || block->WasBooTargeted() || cell->isAlreadyBoomerangTarget ||
            !IsOpenGoal(storage, block->GoalCode()))
            continue;
        // Each cell goes into the first group that fits. The groups are not mixed: one goal
        // obstacle beside ten goal blocks of a colour is always the one chosen.
        if (ObstacleOf(block))
            obstacles.push_back(cell);
        else if (SpecialOf(block))
            specials.push_back(cell);
        else if (PieceAs<GeneralBlock>(block, PIECE_KIND::GENERAL))
            generals.push_back(cell);
    }
    if (!obstacles.empty())
        return DrawFrom(obstacles);
    if (!specials.empty())
        return DrawFrom(specials);
    // Null when this group is empty too, which sends the default order on to its next step.
    return DrawFrom(generals);
}

TileSlot* BlockBoomerang::GetObstacleTarget(TileSlot* own) const {
    MapDataManager* map = Map();
    if (!map)
        return nullptr;
    std::vector<TileSlot*> cells = map->GetObstacleSlots();
    VexaFramework::CollectionUtil::Shuffle(cells);
    // Either the cover or the block is enough, since the hit goes to the cell as a whole.
    for (TileSlot* cell : cells)
        if (cell != own && (CanTargetBlockCover(cell) || CanTargetBlock(cell)))
            return cell;
    return nullptr;
}

TileSlot* BlockBoomerang::GetGenralBlockTarget(TileSlot* own) const {
    MapDataManager* map = Map();
    if (!map)
        return nullptr;
    std::vector<TileSlot*> cells = map->GetAllGeneralBlockTiles();
    VexaFramework::CollectionUtil::Shuffle(cells);
    for (TileSlot* cell : cells)
        if (cell != own && CanTargetBlock(cell))
            return cell;
    return nullptr;
}

TileSlot* BlockBoomerang::GetSpecialBlockTarget(TileSlot* own) const {
    MapDataManager* map = Map();
    if (!map)
        return nullptr;
    std::vector<TileSlot*> cells = map->GetAllSpecialBlockTiles();
    VexaFramework::CollectionUtil::Shuffle(cells);
    for (TileSlot* cell : cells)
        if (cell != own && CanTargetBlock(cell))
            return cell;
    return nullptr;
}

// The last resort drops the mark and goal tests and asks only for a block on a cell that is not
// asleep, so the boomerang still has somewhere to fly when everything better is taken.
TileSlot* BlockBoomerang::GetRandomTarget(TileSlot* own) const {
    MapDataManager* map = Map();
    if (!map)
        return nullptr;
    std::vector<TileSlot*> cells;
    for (TileSlot* cell : map->mapTileSlot1D())
        if (cell != own && cell->currentState != TILE_SLOT_STATE::SLEEP && cell->connectedBlock())
            cells.push_back(cell);
    return DrawFrom(cells);
}
