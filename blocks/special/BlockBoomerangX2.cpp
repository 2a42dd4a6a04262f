/*
 * Builds each boomerang through a static helper that reads parent, position, colour and cell from
 * a source block, and fires them on timers of the combination piece. Every launch reads the piece
 * again, so the piece has to keep its place until the counter reaches the last one.
 */
#include "blocks/special/BlockBoomerangX2.h"

#include "blocks/special/BlockBoomerang.h"
#include "board/model/BlockFactory.h"
#include "board/model/IBoardContext.h"
#include "data/defines/GameDefine.h"
#include "engine/core/GameObject.h"

BlockBoomerang* BlockBoomerangX2::LaunchBoomerang(SpecialBlock* from) {
    BlockFactory* factory = from && from->context ? from->context->blockFactory() : nullptr;
    auto* boomerang =
        factory ? PieceAs<BlockBoomerang>(factory->GetBlock(GameDefine::BOOMERANG), PIECE_KIND::BOOMERANG)
                : nullptr;
    if (!boomerang)
        return nullptr;
    // Sharing the source's parent makes the copied local position mean the same spot.
    engine::Transform& t = boomerang->gameObject()->transform();
    t.SetParent(from->gameObject()->transform().parent(), false);
    t.set_localPosition(from->gameObject()->transform().localPosition());
    boomerang->col = from->col;
    boomerang->row = from->row;
    boomerang->SetMatchingCode(from->Matching_Code());
    boomerang->Run(from->col, from->row);
    return boomerang;
}

void BlockBoomerangX2::Attack() {
    currentState = BLOCK_STATE::ON_ATTACK;
    _launched = 0;
    for (int32_t i = 0; i < BOOMERANG_COUNT; ++i)
        After(static_cast<float>(i) * LAUNCH_INTERVAL, [this] {
            LaunchBoomerang(this);
            // A launch that yields no boomerang still counts, so the piece leaves even without a
            // factory.
            if (++_launched == BOOMERANG_COUNT)
                DestroyFromTile();
        });
}
