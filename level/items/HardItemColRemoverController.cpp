/*
 * Works out the nine cells of the touched cell's row, from right to left, and the point where the
 * effect is centred on that row.
 */
#include "level/items/HardItemColRemoverController.h"

#include "board/model/MapDataManager.h"
#include "board/tiles/TileSlot.h"
#include "engine/core/GameObject.h"
#include "level/flow/BoardSceneContext.h"

std::array<TileSlot*, 9> HardItemColRemoverController::SweepOrder() const {
    std::array<TileSlot*, 9> order{};
    TileSlot* touched = selectedSlot.Get();
    MapDataManager* map = sceneContext ? sceneContext->map() : nullptr;
    if (!touched || !map)
        return order;
    // k = 0 takes column 8 and k = 8 takes column 0. An entry is null where the board has no cell,
    // so callers must check each one.
    for (int32_t k = 0; k < 9; ++k) order[static_cast<size_t>(k)] = map->getTileSlot(8 - k, touched->row());
    return order;
}

engine::Vector3 HardItemColRemoverController::EffectCenter() const {
    TileSlot* touched = selectedSlot.Get();
    MapDataManager* map = sceneContext ? sceneContext->map() : nullptr;
    TileSlot* right = (touched && map) ? map->getTileSlot(8, touched->row()) : nullptr;
    const TileSlot* at = right ? right : touched;
    if (!at)
        return {};
    const engine::Vector3 p = at->gameObject()->transform().localPosition();
    // x is fixed at 4, the middle of columns 0 to 8. Height and depth come from the row's column 8
    // cell, or from the touched cell when that one does not exist.
    return {4.0f, p.y, p.z};
}
