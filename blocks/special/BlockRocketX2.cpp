/*
 * Fires two independent pooled rockets that carry their own waves and timers, so the piece may
 * leave as soon as both have started. Each rocket plans its waves on its own, and a failed one
 * does not stop the other.
 */
#include "blocks/special/BlockRocketX2.h"

#include "board/model/BlockBoard.h"
#include "board/model/BlockFactory.h"
#include "board/model/IBoardContext.h"
#include "board/tiles/TileSlot.h"
#include "data/defines/GameDefine.h"
#include "engine/core/GameObject.h"

void BlockRocketX2::Run() {
    Attack();
    DestroyFromTile();
}

void BlockRocketX2::Attack() {
    currentState = BLOCK_STATE::ON_ATTACK;
    FireRocket(BLOCK_ROCKET_DIRECTION::COL);
    FireRocket(BLOCK_ROCKET_DIRECTION::ROW);
}

void BlockRocketX2::FireRocket(BLOCK_ROCKET_DIRECTION dir) {
    BlockFactory* factory = context ? context->blockFactory() : nullptr;
    auto* rocket =
        factory ? PieceAs<BlockRocket>(factory->GetBlock(GameDefine::ROCKET), PIECE_KIND::ROCKET) : nullptr;
    if (!rocket)
        return;
    rocket->SetDirection(dir);
    rocket->SetMatchingCode(_matching_code);
    rocket->col = col;
    rocket->row = row;
    // The rocket hangs under the board and takes the cell's local position, unlike a copy of the
    // piece's own parent and place.
    if (BlockBoard* board = context ? context->board() : nullptr)
        rocket->gameObject()->transform().SetParent(&board->gameObject()->transform(), false);
    if (TileSlot* cell = CellAt(col, row))
        rocket->gameObject()->transform().set_localPosition(cell->gameObject()->transform().localPosition());
    rocket->Run(col, row);
}
