/*
 * Turns targets into rockets of alternating direction, then fires them through OnDamageFromWild.
 * BeforeScan draws the starting direction and zeroes the count, so it has to run before the first
 * CreateTheRocket of a run; both values must then last from one line arrival to the next.
 */
#include "blocks/special/BlockUFO_Rocket.h"

#include "blocks/GeneralBlock.h"
#include "board/content/BlockSpec.h"
#include "board/model/BlockCover.h"
#include "board/model/BlockFactory.h"
#include "board/model/BoardRandom.h"
#include "board/tiles/TileSlot.h"
#include "data/defines/GameDefine.h"

bool BlockUFO_Rocket::IsTargetKind(const Block* block) const {
    if (PieceAs<BlockRocket>(block, PIECE_KIND::ROCKET))
        return true;
    if (!PieceAs<GeneralBlock>(block, PIECE_KIND::GENERAL))
        return false;
    const BlockCover* cover = block->GetBlockCover();
    return !cover || (cover->specData && cover->specData->ISMatchingBlock);
}

void BlockUFO_Rocket::BeforeScan() {
    _randomFirstDirNum = BoardRandom::Range(0, 2);
    _currentCreatedCount = 0;
}

void BlockUFO_Rocket::OnReturnToPool() {
    BlockUFOMix::OnReturnToPool();
    _randomFirstDirNum = 0;
    _currentCreatedCount = 0;
}

SpecialBlock* BlockUFO_Rocket::CreateTheRocket(Block* target) {
    // Counted before the checks, so a target that cannot be converted still uses up a step of the
    // alternation.
    const int32_t count = ++_currentCreatedCount;
    TileSlot* cell = target ? target->getConnectedSlot() : nullptr;
    if (!cell)
        return nullptr;
    auto* rocket = PieceAs<BlockRocket>(target, PIECE_KIND::ROCKET);
    if (!rocket) {
        rocket = _blockFactory
                     ? PieceAs<BlockRocket>(_blockFactory->GetBlock(GameDefine::ROCKET), PIECE_KIND::ROCKET)
                     : nullptr;
        if (!rocket)
            return nullptr;
        cell->ChangeBlockByWild(this, rocket);
        // With a first draw of 0, count 1 gives ROW and count 2 gives COL; with a draw of 1 the
        // order is reversed.
        rocket->SetDirection(_randomFirstDirNum != count % 2 ? BLOCK_ROCKET_DIRECTION::ROW
                                                             : BLOCK_ROCKET_DIRECTION::COL);
        rocket->SetMatchingCode(_matching_code);
        rocket->SetIcon({});
        rocket->currentState = BLOCK_STATE::SUPER;
    }
    PaintConverted(cell);
    ListPiece(rocket);
    return rocket;
}

void BlockUFO_Rocket::PrepareFire(SpecialBlock* piece) {
    // A piece that could fall is held, so that it stays in its cell until its turn.
    if (piece->IsDropEnableBlock())
        piece->DropPause();
}

void BlockUFO_Rocket::FirePiece(SpecialBlock* piece) {
    // The cast relies on CreateTheRocket listing nothing but rockets.
    if (piece->getConnectedSlot())
        static_cast<BlockRocket*>(piece)->OnDamageFromWild(this);
}
