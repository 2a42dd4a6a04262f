/*
 * Turns a merged piece into three boomerangs and a running TNT within a single call of Run. The
 * TNT comes from the block factory and takes over the piece's parent, position, column, row and
 * slot before it is started, so it begins as an ordinary piece on the board.
 */
#include "blocks/special/BlockTNTBoomerang.h"

#include "blocks/special/BlockBoomerangX2.h"
#include "blocks/special/BlockTNT.h"
#include "board/effects/BoardSound.h"
#include "board/model/BlockFactory.h"
#include "board/model/IBoardContext.h"
#include "board/tiles/TileSlot.h"
#include "data/defines/GameDefine.h"
#include "engine/core/GameObject.h"

void BlockTNTBoomerang::Run() {
    Attack();
    BoardSound::Play(SHOOT_SOUND);
}

void BlockTNTBoomerang::Attack() {
    currentState = BLOCK_STATE::ON_ATTACK;
    for (int32_t i = 0; i < BlockBoomerangX2::BOOMERANG_COUNT; ++i) BlockBoomerangX2::LaunchBoomerang(this);
    const std::string colour = _selectedSource.isTNT ? _selectedSource.matchingCode : _subSource.matchingCode;
    BlockFactory* factory = context ? context->blockFactory() : nullptr;
    auto* tnt = factory ? PieceAs<BlockTNT>(factory->GetBlock(GameDefine::TNT), PIECE_KIND::TNT) : nullptr;
    if (!tnt)
        return;
    engine::Transform& t = tnt->gameObject()->transform();
    t.SetParent(gameObject()->transform().parent(), false);
    // Set after the parent, because a local position only has meaning relative to it.
    t.set_localPosition(gameObject()->transform().localPosition());
    tnt->col = col;
    tnt->row = row;
    // Kept in a local, since DisConnectSlot comes before the slot is used again.
    TileSlot* cell = _connectedSlot;
    if (cell) {
        // The TNT takes the piece's place: the piece is on no cell from now on.
        DisConnectSlot();
        cell->connectBlock(tnt);
    }
    gameObject()->SetActive(false);
    tnt->SetMatchingCode(colour);
    tnt->Run(col, row);
}
