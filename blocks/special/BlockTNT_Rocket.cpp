/*
 * Clears three rows and three columns through a chain of timers. Run plays the effects, lets
 * PullIn deal with the eight neighbours and schedules Attack; Attack hits the remembered special
 * cells, sweeps the rows and schedules the column sweep, after which the piece is destroyed.
 * PullIn and Attack share _aroundSpecialBlocks: the first fills it and the second empties it, so
 * Run clears it before pulling. The sweeps reuse BlockRocket's wave planning, painting and
 * hitting.
 */
#include "blocks/special/BlockTNT_Rocket.h"

#include <algorithm>
#include <memory>

#include "blocks/obstacles/BlockFlamingo.h"
#include "blocks/special/TntRocketMergeEffectBlockChangeIcon.h"
#include "board/effects/Effector.h"
#include "board/effects/SpecialBlockEffects.h"
#include "board/model/BlockObstacle.h"
#include "board/model/MapDataManager.h"
#include "board/tiles/TileSlot.h"
#include "data/defines/GameDefine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Tweens.h"

namespace {
const std::string kMergeEffect = "FX_Block_RxT";
const std::string kActionEffect = "FX_Block_RxTAction";
}  // namespace

void BlockTNT_Rocket::OnReturnToPool() {
    BlockMix::OnReturnToPool();
    _aroundSpecialBlocks.clear();
}

const BlockMix::MixSource& BlockTNT_Rocket::RocketSource() const {
    return _selectedSource.isRocket ? _selectedSource : _subSource;
}

// The letter depends on where the selected source stands relative to the sub source. Selected at
// column 3 and sub at column 4 in one row gives L; selected in row 5 and sub in row 4 gives U.
// Columns count only when both are in the same row.
std::string BlockTNT_Rocket::SideName() const {
    const MixSource& sel = _selectedSource;
    const MixSource& sub = _subSource;
    if (sel.row == sub.row)
        return sel.col < sub.col ? "L" : "R";
    return sub.row < sel.row ? "U" : "D";
}

void BlockTNT_Rocket::Run() {
    currentState = BLOCK_STATE::ON_ATTACK;
    _aroundSpecialBlocks.clear();
    PlayMergeEffect();
    PullIn();
    Effector* fx = SpecialBlockEffects::TakeOnCell(kActionEffect, _connectedSlot);
    SpecialBlockEffects::PlayAndReturn(kActionEffect, fx, "Block_RxTAction_" + RocketSource().matchingCode);
    After(ATTACK_DELAY, [this] { Attack(); });
}

void BlockTNT_Rocket::PlayMergeEffect() {
    const std::string side = SideName();
    // The effect is shifted one unit away from the named side, so L moves it to the right.
    engine::Vector3 offset{};
    if (side == "U")
        offset = {0, -1, 0};
    else if (side == "D")
        offset = {0, 1, 0};
    else if (side == "L")
        offset = {1, 0, 0};
    else
        offset = {-1, 0, 0};
    Effector* fx = SpecialBlockEffects::TakeOnCell(kMergeEffect, _connectedSlot);
    if (fx) {
        fx->gameObject()->transform().set_localPosition(offset);
        if (auto* icons = fx->gameObject()->GetComponent<TntRocketMergeEffectBlockChangeIcon>()) {
            icons->SetIcons(_selectedSource.iconSprite, _subSource.iconSprite);
            const std::string& colour = RocketSource().matchingCode;
            icons->SetRocketIconHorizontal("R1_" + colour);
            icons->SetRocketIconVertical("R0_" + colour);
        }
    }
    SpecialBlockEffects::PlayAndReturn(kMergeEffect, fx, "Block_RxT_" + side);
}

void BlockTNT_Rocket::PullIn() {
    TileSlot* centre = _connectedSlot;
    MapDataManager* map = Map();
    if (!centre || !map)
        return;
    const bool paint = IsSplashCell(centre);
    const engine::Vector3 target = centre->gameObject()->transform().localPosition();
    for (TileSlot* cell : map->getAround8TileSlot(centre)) {
        // The 2.5 s lock outlasts the start of the column sweep, which comes 1.36 + 0.83 = 2.19 s
        // after Run.
        cell->LockByTime(PULL_LOCK_TIME);
        Block* block = cell->connectedBlock();
        if (!block || PieceAs<BlockFlamingo>(block, PIECE_KIND::FLAMINGO))
            continue;
        block->DropPause(PULL_LOCK_TIME);
        // Tested before the next condition, so a special block that is covered or cannot drop is
        // still kept for Attack instead of being hit now.
        if (SpecialOf(block)) {
            _aroundSpecialBlocks.push_back(cell);
            continue;
        }
        if (ObstacleOf(block) || block->GetBlockCover() || !block->IsDropEnableBlock()) {
            HitCell(cell, this, paint);
            continue;
        }
        engine::Tweens::LocalMove(&block->gameObject()->transform(), target, PULL_MOVE_TIME);
        engine::WeakRef<Block> pulled(block);
        After(PULL_MOVE_TIME, [this, cell, pulled, paint] {
            // Only the block that was pulled breaks: a cell whose block has gone meanwhile is
            // left to whatever stands there now.
            Block* b = pulled.Get();
            if (b && b->getConnectedSlot() == cell)
                HitCell(cell, this, paint);
        });
    }
}

void BlockTNT_Rocket::Attack() {
    for (TileSlot* cell : _aroundSpecialBlocks) HitCell(cell, this, IsSplashCell(_connectedSlot));
    _aroundSpecialBlocks.clear();
    Sweep(true);
    After(COLUMN_SWEEP_DELAY, [this] {
        Sweep(false);
        DestroyFromTile();
    });
}

void BlockTNT_Rocket::Sweep(bool rows) {
    // Rows: row, row + 1, row - 1, each to the right and then to the left of the square.
    // Columns: col, col - 1, col + 1, each downward and then upward.
    const int32_t lines[3] = {0, rows ? 1 : -1, rows ? -1 : 1};
    // Shared because the timed steps below still read the waves after Sweep has returned.
    auto waves = std::make_shared<std::vector<BlockRocket::Wave>>();
    waves->reserve(6);
    for (int32_t offset : lines) {
        const int32_t c = rows ? col : col + offset;
        const int32_t r = rows ? row + offset : row;
        // For a piece in row 0 the line row - 1 is off the board, so only two rows are swept.
        if (!MapDataManager::IsInBoard(c, r))
            continue;
        const int32_t dc = rows ? 1 : 0;
        const int32_t dr = rows ? 0 : -1;
        // From column 4 the waves of a row start at columns 6 and 2; the square in between was
        // PullIn's part.
        BlockRocket::Wave first = BlockRocket::PlanWave(c, r, dc, dr, 2);
        BlockRocket::Wave second = BlockRocket::PlanWave(c, r, -dc, -dr, 2);
        // Must come before the waves are copied into the list, or the copies would lack the paint.
        BlockRocket::AssignPaint(CellAt(c, r), first, second);
        waves->push_back(first);
        waves->push_back(second);
    }
    // The longest wave sets the number of steps, so HitWaveCell also gets a k past the end of
    // shorter waves.
    int32_t steps = 0;
    for (const BlockRocket::Wave& wave : *waves) steps = std::max(steps, wave.count);
    for (int32_t k = 0; k < steps; ++k)
        After(static_cast<float>(k) * GameDefine::ROCKET_INTERVAL, [this, waves, k] {
            for (const BlockRocket::Wave& wave : *waves)
                BlockRocket::HitWaveCell(wave, k, GameDefine::TNT_ROCKET_LOCK_TIME, this);
        });
}
