#pragma once
// UFO with rocket ("16"): the targets become rockets of alternating directions (the first drawn
// 50/50) and are fired one after another.
#include <cstdint>

#include "blocks/special/BlockUFOMix.h"

class BlockUFO_Rocket : public BlockUFOMix {
public:
    int32_t _randomFirstDirNum = 0;
    int32_t _currentCreatedCount = 0;

    void OnReturnToPool() override;
    // Conversion of one target: an existing rocket keeps its direction but still counts.
    SpecialBlock* CreateTheRocket(Block* target);

protected:
    bool IsTargetKind(const Block* block) const override;
    void BeforeScan() override;
    SpecialBlock* ConvertTarget(Block* target) override { return CreateTheRocket(target); }
    void PrepareFire(SpecialBlock* piece) override;
    void FirePiece(SpecialBlock* piece) override;
};
