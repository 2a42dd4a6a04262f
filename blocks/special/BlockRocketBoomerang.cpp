/*
 * Launches pooled boomerangs and one pooled rocket from the piece's own place and colour. All
 * launches happen inside Attack, before DestroyFromTile, since they read the piece's parent and
 * position.
 */
#include "blocks/special/BlockRocketBoomerang.h"

#include "blocks/special/BlockBoomerangX2.h"
#include "board/model/BlockFactory.h"
#include "board/model/IBoardContext.h"
#include "data/defines/GameDefine.h"
#include "engine/core/GameObject.h"

void BlockRocketBoomerang::Run() {
    Attack();
    DestroyFromTile();
}

void BlockRocketBoomerang::Attack() {
    currentState = BLOCK_STATE::ON_ATTACK;
    for (int32_t i = 0; i < BlockBoomerangX2::BOOMERANG_COUNT; ++i) BlockBoomerangX2::LaunchBoomerang(this);
    BlockFactory* factory = context ? context->blockFactory() : nullptr;
    auto* rocket =
        factory ? PieceAs<BlockRocket>(factory->GetBlock(GameDefine::ROCKET), PIECE_KIND::ROCKET) : nullptr;
    // Without a rocket the boomerangs still fly, and Run still takes the piece away.
    if (!rocket)
        return;
    engine::Transform& t = rocket->gameObject()->transform();
    t.SetParent(gameObject()->transform().parent(), false);
    t.set_localPosition(gameObject()->transform().localPosition());
    rocket->col = col;
    rocket->row = row;
    // Direction goes first because setting the colour builds the sprite name from the direction's
    // digit.
    rocket->SetDirection(_rocketDirection);
    rocket->SetMatchingCode(_matching_code);
    rocket->Run(col, row);
}
