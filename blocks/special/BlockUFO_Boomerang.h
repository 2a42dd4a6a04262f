#pragma once
// UFO with boomerang ("19"): every target is replaced by a new SUPER boomerang (an existing
// boomerang takes the hit and flies off by its own rules); the new ones are launched one after
// another from their cells, each counting its goal.
#include "blocks/special/BlockUFOMix.h"

class BlockUFO_Boomerang : public BlockUFOMix {
public:
    SpecialBlock* CreatTheBoomerang(Block* target);

protected:
    bool IsTargetKind(const Block* block) const override;
    SpecialBlock* ConvertTarget(Block* target) override { return CreatTheBoomerang(target); }
    void FirePiece(SpecialBlock* piece) override;
};
