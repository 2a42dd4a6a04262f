/*
 * Blasts the cells around the piece twice, with a phase in between in which the piece can drop.
 * The first Attack ends by setting _isDropEnable, registering with the DropController and
 * attaching a digging effect; BoomDigging then sets _isDiggingBoom and runs the same Attack again,
 * which this time ends in DestroyFromTile. Both flags must be false when the piece comes out of
 * the pool, or the sequence would start in the wrong phase.
 */
#include "blocks/special/BlockTNTX2.h"

#include <algorithm>
#include <vector>

#include "board/drops/BlockDropper.h"
#include "board/drops/DropController.h"
#include "board/effects/Effector.h"
#include "board/model/IBoardContext.h"
#include "board/model/MapDataManager.h"
#include "board/tiles/TileSlot.h"
#include "board/turn/ShakeBoardData.h"
#include "data/defines/GameDefine.h"
#include "engine/core/GameObject.h"

namespace {
const std::string kActionEffect = "FX_Block_TxTAction";
const std::string kDiggingEffect = "FX_Block_TActionB";
}  // namespace

void BlockTNTX2::ShowFromPool() {
    BlockMix::ShowFromPool();
    _isDropEnable = false;
    _isDiggingBoom = false;
    // Looked up once and kept across pool uses.
    if (!dropper)
        dropper = gameObject()->GetComponent<BlockDropper>();
    DropFactsChanged();
}

void BlockTNTX2::OnReturnToPool() {
    BlockMix::OnReturnToPool();
    _isDropEnable = false;
    DropFactsChanged();
    _isDiggingBoom = false;
    if (DropController* drop = context ? context->drop() : nullptr)
        drop->RemoveDiggingTNT(this);
    _diggingEffect.Reset();
}

void BlockTNTX2::Attack() {
    TileSlot* centre = _connectedSlot;
    if (!centre)
        return;
    centre->LockByTime(GameDefine::TNT_LOCK_TIME);
    HitTargets(centre);
    PlayActionEffect(centre);
    ShakeBoard(ShakeType::TNT_X_TNT);
}

void BlockTNTX2::HitTargets(TileSlot* centre) {
    MapDataManager* map = Map();
    if (!map)
        return;
    const bool paint = centre->IsSplashTile();
    // Neighbours of neighbours, without repeats. From a centre at (4,4), the neighbour (5,5) adds
    // (6,6) but also (5,4) and the centre itself, which is why the inner eight come up again below
    // and the centre has to be skipped.
    std::vector<TileSlot*> ring;
    ring.reserve(24);
    for (TileSlot* cell : map->getAround8TileSlot(centre)) {
        cell->LockByTime(GameDefine::TNT_LOCK_TIME);
        HitCell(cell, this, paint);
        for (TileSlot* next : map->getAround8TileSlot(cell))
            if (std::find(ring.begin(), ring.end(), next) == ring.end())
                ring.push_back(next);
    }
    for (TileSlot* cell : ring) {
        if (cell == centre)
            continue;
        cell->LockByTime(GameDefine::TNT_LOCK_TIME);
        HitCell(cell, this, paint);
    }
}

void BlockTNTX2::PlayActionEffect(TileSlot* centre) {
    Effector* fx = SpecialBlockEffects::TakeOnCell(kActionEffect, centre);
    SpecialBlockEffects::PlayAndReturn(kActionEffect, fx, "Block_TxTAction" + _matching_code);
    if (_isDiggingBoom) {
        DestroyFromTile();
        return;
    }
    _isDropEnable = true;
    DropFactsChanged();
    if (DropController* drop = context ? context->drop() : nullptr)
        drop->AddDiggingTNT(this);
    _diggingEffect = SpecialBlockEffects::TakeHeld(kDiggingEffect, &gameObject()->transform());
    SpecialBlockEffects::PlayKeep(_diggingEffect.Get(), "Block_TActionB2_" + _matching_code);
}

void BlockTNTX2::BoomDigging() {
    if (_isDiggingBoom)
        return;
    // Set before Attack, because PlayActionEffect reads it to choose between digging and leaving;
    // it also makes a repeated call do nothing.
    _isDiggingBoom = true;
    // The digging effect hangs under the piece: it goes back first, so that the piece does not
    // carry it into the pool.
    SpecialBlockEffects::Return(_diggingEffect);
    Attack();
}
