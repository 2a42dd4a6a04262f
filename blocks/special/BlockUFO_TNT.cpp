/*
 * Reuses or makes a TNT at each target's cell, lists it with the base class and later wakes it
 * through OnAttackFromWild. FirePiece casts without a test, which holds as long as CreatTheTNT
 * lists nothing but TNTs.
 */
#include "blocks/special/BlockUFO_TNT.h"

#include "blocks/GeneralBlock.h"
#include "blocks/special/BlockTNT.h"
#include "board/content/BlockSpec.h"
#include "board/model/BlockCover.h"
#include "board/model/BlockFactory.h"
#include "board/tiles/TileSlot.h"
#include "data/defines/GameDefine.h"

bool BlockUFO_TNT::IsTargetKind(const Block* block) const {
    if (PieceAs<BlockTNT>(block, PIECE_KIND::TNT))
        return true;
    if (!PieceAs<GeneralBlock>(block, PIECE_KIND::GENERAL))
        return false;
    const BlockCover* cover = block->GetBlockCover();
    return !cover || (cover->specData && cover->specData->ISMatchingBlock);
}

SpecialBlock* BlockUFO_TNT::CreatTheTNT(Block* target) {
    TileSlot* cell = target ? target->getConnectedSlot() : nullptr;
    if (!cell)
        return nullptr;
    auto* tnt = PieceAs<BlockTNT>(target, PIECE_KIND::TNT);
    if (!tnt) {
        tnt = _blockFactory ? PieceAs<BlockTNT>(_blockFactory->GetBlock(GameDefine::TNT), PIECE_KIND::TNT)
                            : nullptr;
        if (!tnt)
            return nullptr;
        cell->ChangeBlockByWild(this, tnt);
        tnt->SetMatchingCode(_matching_code);
    }
    // This applies to reused and new TNTs alike: an uncovered one becomes SUPER, while one under a
    // cover keeps the state it had.
    if (!tnt->GetBlockCover())
        tnt->currentState = BLOCK_STATE::SUPER;
    PaintConverted(cell);
    ListPiece(tnt);
    return tnt;
}

void BlockUFO_TNT::FirePiece(SpecialBlock* piece) {
    static_cast<BlockTNT*>(piece)->OnAttackFromWild();
}
