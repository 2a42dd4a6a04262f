/*
 * Picks pieces a UFO and boomerang combination can convert, replaces one with a super boomerang of
 * its own colour code, and fires the converted pieces still on the board.
 */
#include "blocks/BlockUFO_Boomerang.h"

#include "blocks/BlockBoomerang.h"
#include "blocks/GeneralBlock.h"
#include "board/BlockCover.h"
#include "board/BlockFactory.h"
#include "board/BlockSpec.h"
#include "board/TileSlot.h"
#include "data/GameDefine.h"

bool BlockUFO_Boomerang::IsTargetKind(const Block* block) const {
    if (dynamic_cast<const BlockBoomerang*>(block))
        return true;
    if (!dynamic_cast<const GeneralBlock*>(block))
        return false;
    const BlockCover* cover = block->GetBlockCover();
    // A covered block counts only if its cover's data lets it match; a cover without data rules it
    // out.
    return !cover || (cover->specData && cover->specData->ISMatchingBlock);
}

SpecialBlock* BlockUFO_Boomerang::CreatTheBoomerang(Block* target) {
    if (!target || target->col < 0)
        return nullptr;
    TileSlot* cell = target->getConnectedSlot();
    if (!cell)
        return nullptr;
    auto* boomerang = _blockFactory
                          ? dynamic_cast<BlockBoomerang*>(_blockFactory->GetBlock(GameDefine::BOOMERANG))
                          : nullptr;
    if (!boomerang)
        return nullptr;
    // Code and state are set before the boomerang enters the cell, so it is never there half
    // prepared.
    boomerang->SetMatchingCode(_matching_code);
    boomerang->currentState = BLOCK_STATE::SUPER;
    cell->ChangeBlockByWild(this, boomerang);
    PaintConverted(cell);
    ListPiece(boomerang);
    return boomerang;
}

void BlockUFO_Boomerang::FirePiece(SpecialBlock* piece) {
    // A negative column means the piece has left the board.
    if (piece->col >= 0)
        piece->Run();
}
