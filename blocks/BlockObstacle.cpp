/*
 * Settles how an obstacle answers a special block's wind press, a match and a piece placed on its
 * cell. A cover comes first: it takes the wind press in the obstacle's place.
 */
#include "blocks/BlockObstacle.h"

#include "blocks/BlockCover.h"
#include "blocks/BlockRope.h"
#include "blocks/BlockSpec.h"
#include "blocks/IMatchingAroundObs.h"
#include "blocks/SpecialBlock.h"
#include "board/ILevelPlay.h"
#include "board/LogicDispatcher.h"
#include "board/TileSlot.h"

void BlockObstacle::OnDamageByWindPress(Block* attacker) {
    if (BlockCover* cover = GetBlockCover()) {
        cover->OnDamageByWindPress(attacker);
        return;
    }
    auto* special = dynamic_cast<SpecialBlock*>(attacker);
    if (!special || !IsWindDamageEnable(special))
        return;
    // Stored before the damage, so a repeated press from the same block is refused. Just the
    // latest id is kept: presses from A, A, B, A damage three times.
    lastAttackedSpecialBlockID = special->uniqueID;
    OnDamageBy(attacker);
}

bool BlockObstacle::IsWindDamageEnable(const SpecialBlock* block) const {
    return block && specData && specData->ISWindPressure1 && lastAttackedSpecialBlockID != block->uniqueID;
}

bool BlockObstacle::CheckStandingObstacleCover() {
    BlockCover* cover = GetBlockCover();
    if (!cover)
        return false;
    // True means the cover used up the hit; a rope does so without being told here.
    if (dynamic_cast<BlockRope*>(cover))
        return true;
    if (auto* around = dynamic_cast<IMatchingAroundObs*>(cover)) {
        around->OnMatchingAround();
        return true;
    }
    return false;
}

bool BlockObstacle::IsOwnGoal() const {
    ILevelPlay* storage = LogicDispatcher::Level();
    return storage && storage->IsGoalBlock(GoalCode());
}

void BlockObstacle::GiveWayToPlacedPiece(TileSlot* cell, Block* placed) {
    cell->DestroyBlock();
}
