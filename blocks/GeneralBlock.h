#pragma once
// The plain coloured piece ("b1" to "b7"), the piece that matches. It breaks when it is part of
// a match and when something hits its cell; when it breaks and its colour is a goal of the
// level, it counts towards that goal. When a special block breaks it, it passes a push (the wind
// press) to the obstacles beside it.
#include "board/model/Block.h"

class SpecialBlock;
class TileSlot;

class GeneralBlock : public Block {
public:
    PIECE_KIND Kind() const override { return PIECE_KIND::GENERAL; }
    static inline const std::string BREAK_SOUND = "zk_sfx_in_block_match";
    static constexpr float BREAK_LOCK_TIME = 0.05f;

    void OnDamageByItem(HardItemController* controller) override;
    void OnDamageBy(Block* block) override;
    void OnMatching(bool useEffect) override;
    void PlayBreakEffect() override;
    void OnReturnToPool() override { Block::OnReturnToPool(); }

    virtual void OnAttackWindPress(SpecialBlock* block);
    void OnAttackWindPressByRocket(SpecialBlock* block);
    void OnAttackWindPressByOtherSpecialBlock(SpecialBlock* block);
    void OnAttackTileOnWindPress(TileSlot* tile, SpecialBlock* spBlock);
    void CheckGoalBlock();
    void JuseBreakNoEffect();
};
