/*
 * One call of Attack runs the whole combination: it groups the cells into rings by squared
 * distance from the piece, plays the build-up, and after BUILD_UP_TIME sweeps the rings. The rings
 * are gathered before the build-up and read again when the sweep starts. A drop lock spans the
 * run, taken along with the action effect and given back just before the piece leaves.
 */
#include "blocks/special/BlockUFOX2.h"

#include <algorithm>

#include "board/effects/BoardSound.h"
#include "board/effects/Effector.h"
#include "board/effects/SpecialBlockEffects.h"
#include "board/model/MapDataManager.h"
#include "board/tiles/TileSlot.h"
#include "board/turn/ShakeBoardData.h"
#include "engine/core/GameObject.h"

namespace {
const std::string kActionEffect = "FX_Block_WxWAction";
}

void BlockUFOX2::OnReturnToPool() {
    BlockMix::OnReturnToPool();
    _dicTargetSlots.clear();
}

void BlockUFOX2::Attack() {
    currentState = BLOCK_STATE::ON_ATTACK;
    CollectTargetSlotsByDistance();
    PlayActionEffect();
    ShakeBoard(ShakeType::UFO_X_UFO);
    After(BUILD_UP_TIME, [this] { Annihilation(); });
    BoardSound::Play(SHOOT_SOUND);
}

void BlockUFOX2::CollectTargetSlotsByDistance() {
    _dicTargetSlots.clear();
    MapDataManager* map = Map();
    if (!map || !_connectedSlot)
        return;
    const engine::Vector3 centre = _connectedSlot->gameObject()->transform().localPosition();
    for (TileSlot* cell : map->mapTileSlot1D()) {
        if (cell->IsSleep())
            continue;
        const engine::Vector3 p = cell->gameObject()->transform().localPosition();
        const float dx = p.x - centre.x;
        const float dy = p.y - centre.y;
        // With positions one unit apart, a cell 2 across and 1 up gets key 5 and is hit 0.05 s
        // into the sweep.
        const int32_t key = static_cast<int32_t>(dx * dx + dy * dy);
        auto it = std::find_if(_dicTargetSlots.begin(), _dicTargetSlots.end(),
                               [key](const auto& ring) { return ring.first == key; });
        if (it == _dicTargetSlots.end()) {
            _dicTargetSlots.emplace_back(key, std::vector<TileSlot*>{});
            it = _dicTargetSlots.end() - 1;
        }
        it->second.push_back(cell);
    }
}

void BlockUFOX2::PlayActionEffect() {
    AddDropLock();
    const bool sameRow = _selectedSlot && _subSlot && _selectedSlot->row() == _subSlot->row();
    Effector* fx = SpecialBlockEffects::Take(kActionEffect, &gameObject()->transform());
    SpecialBlockEffects::PlayAndReturn(kActionEffect, fx,
                                       std::string("Block_WxWAction_") + (sameRow ? "LR" : "UD"));
}

void BlockUFOX2::Annihilation() {
    const bool paint = _connectedSlot && _connectedSlot->IsSplashTile();
    // The rings stand in the order they were met, not by distance, so the largest key has to be
    // searched for to know when the last hit is due.
    int32_t largest = 0;
    for (const auto& [key, cells] : _dicTargetSlots) {
        largest = std::max(largest, key);
        for (TileSlot* cell : cells) {
            // Sleep is tested again because the build-up has passed since the rings were gathered;
            // a cell asleep by now gets no lock, but its hit is still scheduled.
            if (!cell->IsSleep())
                cell->LockByTime(SWEEP_LOCK_TIME);
            After(static_cast<float>(key) * RING_INTERVAL,
                  [this, cell, paint] { HitCell(cell, this, paint); });
        }
    }
    After(static_cast<float>(largest) * RING_INTERVAL, [this] { ReturnThis(); });
}

void BlockUFOX2::ReturnThis() {
    RemoveDropLock();
    LeaveBoard();
}
