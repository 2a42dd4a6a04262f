#pragma once
// UFO with TNT ("17"): the targets become TNTs (an existing TNT stays as it is) and are woken one
// after another, each firing its full TNT attack.
#include "blocks/special/BlockUFOMix.h"

class BlockUFO_TNT : public BlockUFOMix {
public:
    SpecialBlock* CreatTheTNT(Block* target);

protected:
    bool IsTargetKind(const Block* block) const override;
    SpecialBlock* ConvertTarget(Block* target) override { return CreatTheTNT(target); }
    void FirePiece(SpecialBlock* piece) override;
};
