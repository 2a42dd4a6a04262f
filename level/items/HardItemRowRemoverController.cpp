/*
 * Supplies the line sweep with the cells of the touched column and the place of its effect. Both
 * are worked out from the stored cell and the scene's map at the time of the call.
 */
#include "level/items/HardItemRowRemoverController.h"

#include "board/model/MapDataManager.h"
#include "board/tiles/TileSlot.h"
#include "engine/core/GameObject.h"
#include "level/flow/BoardSceneContext.h"

std::array<TileSlot*, 9> HardItemRowRemoverController::SweepOrder() const {
    std::array<TileSlot*, 9> order{};
    TileSlot* touched = selectedSlot.Get();
    MapDataManager* map = sceneContext ? sceneContext->map() : nullptr;
    // Without a cell or a map all nine entries stay null, and the sweep skips each of them.
    if (!touched || !map)
        return order;
    for (int32_t k = 0; k < 9; ++k) order[static_cast<size_t>(k)] = map->getTileSlot(touched->col(), 8 - k);
    return order;
}

engine::Vector3 HardItemRowRemoverController::EffectCenter() const {
    TileSlot* touched = selectedSlot.Get();
    MapDataManager* map = sceneContext ? sceneContext->map() : nullptr;
    // The row 8 cell gives x and depth, or the touched cell when that position is empty; the
    // height is fixed at 3.5.
    TileSlot* top = (touched && map) ? map->getTileSlot(touched->col(), 8) : nullptr;
    const TileSlot* at = top ? top : touched;
    if (!at)
        return {};
    const engine::Vector3 p = at->gameObject()->transform().localPosition();
    return {p.x, 3.5f, p.z};
}
