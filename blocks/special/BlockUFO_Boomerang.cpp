/*
 * Chooses the blocks to convert, swaps each for a fresh boomerang and launches the listed ones in
 * turn. The base class drives the order: IsTargetKind during the scan, CreatTheBoomerang when a
 * line arrives, FirePiece after the last line has landed.
 */
#include "blocks/special/BlockUFO_Boomerang.h"

#include "blocks/GeneralBlock.h"
#include "blocks/special/BlockBoomerang.h"
#include "board/content/BlockSpec.h"
#include "board/model/BlockCover.h"
#include "board/model/BlockFactory.h"
#include "board/tiles/TileSlot.h"
#include "data/defines/GameDefine.h"

bool BlockUFO_Boomerang::IsTargetKind(const Block* block) const {
    if (PieceAs<BlockBoomerang>(block, PIECE_KIND::BOOMERANG))
        return true;
    if (!PieceAs<GeneralBlock>(block, PIECE_KIND::GENERAL))
        return false;
    // A covered general block counts only when the cover's own record lets it match; a cover
    // without a record rules it out.
    const BlockCover* cover = block->GetBlockCover();
    return !cover || (cover->specData && cover->specData->ISMatchingBlock);
}

SpecialBlock* BlockUFO_Boomerang::CreatTheBoomerang(Block* target) {
    if (!target || target->col < 0)
        return nullptr;
    TileSlot* cell = target->getConnectedSlot();
    if (!cell)
        return nullptr;
    auto* boomerang = _blockFactory ? PieceAs<BlockBoomerang>(_blockFactory->GetBlock(GameDefine::BOOMERANG),
                                                              PIECE_KIND::BOOMERANG)
                                    : nullptr;
    if (!boomerang)
        return nullptr;
    boomerang->SetMatchingCode(_matching_code);
    boomerang->currentState = BLOCK_STATE::SUPER;
    cell->ChangeBlockByWild(this, boomerang);
    PaintConverted(cell);
    ListPiece(boomerang);
    return boomerang;
}

void BlockUFO_Boomerang::FirePiece(SpecialBlock* piece) {
    // A piece whose column has gone negative by its turn is skipped.
    if (piece->col >= 0)
        piece->Run();
}
