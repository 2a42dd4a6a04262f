#pragma once
// The base of the combination pieces that two swapped special blocks make. The combination step
// takes both blocks off the board, puts one combination piece on a cell, tells it its two source
// blocks and cells and runs it after the pair's merge delay.
//
// The source blocks go back to the pool before the piece runs; what a combination reads of them
// (their kind, icon, colour, direction and last column and row) is taken when they are set, so a
// recycled source object never changes what the combination does.
#include <cstdint>
#include <string>

#include "blocks/special/BlockRocket.h"
#include "board/model/SpecialBlock.h"

class BlockMix : public SpecialBlock {
public:
    bool IsCombination() const override { return true; }
    // One source block as it was when the combination was made.
    struct MixSource {
        bool present = false;
        bool isRocket = false;
        bool isTNT = false;
        bool isBoomerang = false;
        bool isUFO = false;
        std::string code;
        std::string matchingCode;
        std::string iconSprite;
        int32_t col = -1;
        int32_t row = -1;
        BLOCK_ROCKET_DIRECTION direction = BLOCK_ROCKET_DIRECTION::COL;

        static MixSource Of(const Block* block);
    };

    void SetMixTargetBlocks(Block* selectedBlock, Block* subBlock) override;
    void SetMixTargetSlots(TileSlot* selSlot, TileSlot* subSlot) override;
    // Off its cell and back to the pool (once its pending hits have run); nothing when the piece
    // stands on no cell.
    void DestroyFromTile();
    void OnReturnToPool() override;

    const MixSource& selectedSource() const { return _selectedSource; }
    const MixSource& subSource() const { return _subSource; }
    TileSlot* selectedSlot() const { return _selectedSlot; }
    TileSlot* subSlot() const { return _subSlot; }

protected:
    engine::WeakRef<Block> _selectedBlock;
    engine::WeakRef<Block> _subBlock;
    MixSource _selectedSource;
    MixSource _subSource;
    TileSlot* _selectedSlot = nullptr;  // cells live as long as the level
    TileSlot* _subSlot = nullptr;
};
