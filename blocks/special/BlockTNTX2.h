#pragma once
// TNT with TNT ("15"): two 5 by 5 blasts. The first blast hits the eight cells around the piece
// and then the ring at distance two (so the eight next to it are hit twice, the centre never);
// the piece then digs: it falls with the board, and when the board has settled the drop step
// calls BoomDigging for the second, same blast around its new cell, after which it leaves.
#include "blocks/special/BlockMix.h"
#include "board/effects/SpecialBlockEffects.h"
#include "board/model/IDiggingBlock.h"

class BlockTNTX2 : public BlockMix, public IDiggingBlock {
public:
    void ShowFromPool() override;
    bool IsDropEnableBlock() const override { return _isDropEnable; }
    void OnReturnToPool() override;

    void Run() override { Attack(); }
    void Attack() override;
    void BoomDigging() override;

    bool isDiggingBoom() const { return _isDiggingBoom; }

private:
    void HitTargets(TileSlot* centre);
    void PlayActionEffect(TileSlot* centre);

    bool _isDropEnable = false;
    bool _isDiggingBoom = false;
    HeldEffect _diggingEffect;
};
