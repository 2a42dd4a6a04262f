/*
 * Copies both source blocks into plain values and keeps them beside weak references and cell
 * pointers until the piece is pooled. Subclasses read the copies while they run and call
 * DestroyFromTile as their last step. Pooling then clears both sides, so the next combination
 * starts with absent sources.
 */
#include "blocks/special/BlockMix.h"

#include "blocks/special/BlockBoomerang.h"
#include "blocks/special/BlockTNT.h"
#include "blocks/special/BlockUFO.h"
#include "board/tiles/TileSlot.h"

BlockMix::MixSource BlockMix::MixSource::Of(const Block* block) {
    MixSource source;
    if (!block)
        return source;
    source.present = true;
    source.code = block->code();
    source.matchingCode = block->Matching_Code();
    source.iconSprite = block->GetIconSprite();
    source.col = block->col;
    source.row = block->row;
    // Direction is read only from a rocket; for other kinds it stays at the default COL and means
    // nothing without isRocket.
    if (auto* rocket = PieceAs<BlockRocket>(block, PIECE_KIND::ROCKET)) {
        source.isRocket = true;
        source.direction = rocket->GetDirection();
    }
    source.isTNT = PieceAs<BlockTNT>(block, PIECE_KIND::TNT) != nullptr;
    source.isBoomerang = PieceAs<BlockBoomerang>(block, PIECE_KIND::BOOMERANG) != nullptr;
    source.isUFO = PieceAs<BlockUFO>(block, PIECE_KIND::UFO) != nullptr;
    return source;
}

void BlockMix::SetMixTargetBlocks(Block* selectedBlock, Block* subBlock) {
    _selectedBlock = selectedBlock;
    _subBlock = subBlock;
    _selectedSource = MixSource::Of(selectedBlock);
    _subSource = MixSource::Of(subBlock);
}

void BlockMix::SetMixTargetSlots(TileSlot* selSlot, TileSlot* subSlot) {
    _selectedSlot = selSlot;
    _subSlot = subSlot;
}

void BlockMix::DestroyFromTile() {
    // Makes a second call harmless once the piece has no cell.
    if (_connectedSlot)
        LeaveBoard();
}

void BlockMix::OnReturnToPool() {
    SpecialBlock::OnReturnToPool();
    _selectedBlock.Reset();
    _subBlock.Reset();
    _selectedSource = {};
    _subSource = {};
    _selectedSlot = nullptr;
    _subSlot = nullptr;
}
