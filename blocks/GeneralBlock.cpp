/*
 * Breaks a plain coloured piece when it is matched, hit by another block or hit by an item. A
 * cover can take the hit in its place; otherwise the piece counts towards its goal, leaves its
 * cell and may play an effect. When the attacker is a special block, the neighbouring cells are
 * pushed first, while the piece still has its cell.
 */
#include "blocks/GeneralBlock.h"

#include "blocks/special/BlockBoomerang.h"
#include "blocks/special/BlockRocket.h"
#include "board/content/BlockSpec.h"
#include "board/effects/BlockEffects.h"
#include "board/effects/BoardSound.h"
#include "board/model/BlockCover.h"
#include "board/model/IBoardContext.h"
#include "board/model/ILevelPlay.h"
#include "board/model/MapDataManager.h"
#include "board/model/SpecialBlock.h"
#include "board/tiles/TileSlot.h"
#include "board/turn/LogicDispatcher.h"
#include "engine/core/GameObject.h"

void GeneralBlock::OnDamageBy(Block* block) {
    // The state leaves IDLE on the first hit, so a second hit in the same blast does not count the
    // goal twice.
    if (!_connectedSlot || currentState != BLOCK_STATE::IDLE)
        return;
    // Comes before the cover test, so it happens even when the cover takes the hit.
    if (PieceAs<BlockBoomerang>(block, PIECE_KIND::BOOMERANG))
        WasBooTargeted(false);
    if (BlockCover* cover = GetBlockCover()) {
        cover->OnDamageBy(block);
        return;
    }
    currentState = BLOCK_STATE::ON_DAMAGE;
    // Must come before PlayBreakEffect, which destroys the block in the cell whose neighbours are
    // looked up here.
    if (auto* special = SpecialOf(block))
        OnAttackWindPress(special);
    PlayBreakEffect();
}

void GeneralBlock::OnDamageByItem(HardItemController* controller) {
    if (BlockCover* cover = GetBlockCover()) {
        // An item is not a block, so the cover gets no attacker.
        cover->OnDamageBy(nullptr);
        return;
    }
    PlayBreakEffect();
}

void GeneralBlock::OnMatching(bool useEffect) {
    if (CheckBlockCoverOnMatching())
        return;
    currentState = BLOCK_STATE::ON_DAMAGE;
    if (useEffect)
        PlayBreakEffect();
    else
        JuseBreakNoEffect();
}

void GeneralBlock::CheckGoalBlock() {
    ILevelPlay* storage = LogicDispatcher::Level();
    if (!storage || !storage->IsGoalBlock(code()))
        return;
    CollectGoal(false);
    MoveToGoalIcon();
}

void GeneralBlock::JuseBreakNoEffect() {
    CheckGoalBlock();
    ChangeDropState(BLOCK_DROP_STATE::IDLE);
    if (_connectedSlot)
        _connectedSlot->DestroyBlock();
}

void GeneralBlock::PlayBreakEffect() {
    CheckGoalBlock();
    ChangeDropState(BLOCK_DROP_STATE::IDLE);
    BoardSound::Play(BREAK_SOUND);
    gameObject()->SetActive(false);
    std::string effectName;
    if (specData) {
        auto it = specData->dicBreaakEffect.find(Matching_Code());
        if (it != specData->dicBreaakEffect.end())
            effectName = it->second;
    }
    // Position, parent and cell are read before DestroyBlock, since the piece may no longer be
    // attached afterwards.
    const engine::Vector3 at = gameObject()->transform().localPosition();
    engine::Transform* parent = gameObject()->transform().parent();
    TileSlot* cell = _connectedSlot;
    if (cell)
        cell->LockByTime(BREAK_LOCK_TIME);
    if (cell)
        cell->DestroyBlock();
    if (!effectName.empty())
        BlockEffects::PlayOnce(effectName, parent, at);
}

void GeneralBlock::OnAttackWindPress(SpecialBlock* block) {
    if (PieceAs<BlockRocket>(block, PIECE_KIND::ROCKET))
        OnAttackWindPressByRocket(block);
    else
        OnAttackWindPressByOtherSpecialBlock(block);
}

void GeneralBlock::OnAttackWindPressByRocket(SpecialBlock* block) {
    MapDataManager* map = context ? context->map() : nullptr;
    if (!map)
        return;
    auto* rocket = static_cast<BlockRocket*>(block);
    // The push goes sideways to the flight. For a row rocket, a piece at column 3, row 4 pushes
    // rows 3 and 5 of column 3; a column rocket pushes columns 2 and 4 of row 4.
    if (rocket->direction == BLOCK_ROCKET_DIRECTION::ROW) {
        OnAttackTileOnWindPress(map->getTileSlot(col, row - 1), block);
        OnAttackTileOnWindPress(map->getTileSlot(col, row + 1), block);
    } else {
        OnAttackTileOnWindPress(map->getTileSlot(col - 1, row), block);
        OnAttackTileOnWindPress(map->getTileSlot(col + 1, row), block);
    }
}

void GeneralBlock::OnAttackWindPressByOtherSpecialBlock(SpecialBlock* block) {
    MapDataManager* map = context ? context->map() : nullptr;
    if (!map || !_connectedSlot)
        return;
    for (TileSlot* cell : map->getTileSlot4Dir(_connectedSlot)) OnAttackTileOnWindPress(cell, block);
}

void GeneralBlock::OnAttackTileOnWindPress(TileSlot* tile, SpecialBlock* spBlock) {
    // A neighbour past the board's edge may have no tile.
    if (!tile)
        return;
    if (Block* b = tile->connectedBlock())
        b->OnDamageByWindPress(spBlock);
}
