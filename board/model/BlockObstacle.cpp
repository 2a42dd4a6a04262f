/*
 * Applies the hit rules obstacles share, asking the cover before the obstacle itself. A wind press
 * goes to the cover if there is one; otherwise it must pass IsWindDamageEnable before it becomes a
 * normal hit.
 */
#include "board/model/BlockObstacle.h"

#include "board/content/BlockSpec.h"
#include "board/model/BlockCover.h"
#include "board/model/ILevelPlay.h"
#include "board/model/IMatchingAroundObs.h"
#include "board/model/SpecialBlock.h"
#include "board/tiles/TileSlot.h"
#include "board/turn/LogicDispatcher.h"

void BlockObstacle::OnDamageByWindPress(Block* attacker) {
    if (BlockCover* cover = GetBlockCover()) {
        cover->OnDamageByWindPress(attacker);
        return;
    }
    auto* special = SpecialOf(attacker);
    if (!special || !IsWindDamageEnable(special))
        return;
    // Stored before the hit, so a further press by the same special block is already refused by
    // IsWindDamageEnable.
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
    // Asked first, so a cover that absorbs every hit never gets OnMatchingAround from here.
    if (cover->AbsorbsEveryHit())
        return true;
    if (IMatchingAroundObs* around = cover->AsMatchingAroundObs()) {
        around->OnMatchingAround();
        return true;
    }
    return false;
}

// Without a level no goal is asked, so the answer is false.
bool BlockObstacle::IsOwnGoal() const {
    ILevelPlay* storage = LogicDispatcher::Level();
    return storage && storage->IsGoalBlock(GoalCode());
}

void BlockObstacle::GiveWayToPlacedPiece(TileSlot* cell, Block* placed) {
    cell->DestroyBlock();
}
