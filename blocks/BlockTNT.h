#pragma once
// The TNT special block. The board tests pieces for this kind; its own rules come with it.
#include "blocks/SpecialBlock.h"

class BlockTNT : public SpecialBlock {
public:
    // Forces the digging blast of a TNT owned by an effect (its cell is needed for a new block).
    virtual void ForceBoomWhenSuper() {}
    // Explodes once at once and leaves the board (a special block is being placed on its cell).
    virtual void ForceOneStepBoomAndDestory() {}
};
