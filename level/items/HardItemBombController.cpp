/*
 * Plays the bomb on the selected cell: effect first, then the blast, then the board's drop.
 * PlayRunEffect sets up the timers, counting the blast and the end of use from the start of the
 * effect and the drop from the blast. Attack gets its cells from TargetCells and passes each one
 * to Hit. The blast and end timers live with this controller, the drop timer with the drop
 * controller.
 */
#include "level/items/HardItemBombController.h"

#include <algorithm>

#include "board/drops/DropController.h"
#include "board/effects/BoardSound.h"
#include "board/model/IBoardContext.h"
#include "board/model/MapDataManager.h"
#include "board/tiles/TileSlot.h"
#include "data/defines/GameDefine.h"
#include "engine/core/GameObject.h"
#include "engine/reactive/Observable.h"
#include "level/flow/BoardSceneContext.h"
#include "level/flow/GameManager.h"
#include "level/flow/IngameDataStorage.h"

std::vector<TileSlot*> HardItemBombController::TargetCells(TileSlot* touched) {
    std::vector<TileSlot*> list;
    MapDataManager* map = touched && touched->context ? touched->context->map() : nullptr;
    if (!map || !touched)
        return list;
    list = map->getAround8TileSlot(touched);
    list.push_back(touched);
    // The loop walks a fixed copy because list grows inside it; walking list itself would break
    // its iterators and spread the area further.
    const std::vector<TileSlot*> inner = list;
    for (TileSlot* cell : inner)
        for (TileSlot* around : map->getAround8TileSlot(cell))
            if (std::find(list.begin(), list.end(), around) == list.end())
                list.push_back(around);
    return list;
}

void HardItemBombController::PlayRunEffect() {
    TileSlot* cell = selectedSlot.Get();
    if (!cell)
        return;
    MakeRunEffect(&cell->gameObject()->transform(), 0, 0);
    engine::Observable::Timer(attack_start_time)
        .Subscribe([this] {
            Attack();
            // Bound to the drop controller: the drop may come after this use has ended.
            GameManager* gm = sceneContext ? sceneContext->game() : nullptr;
            if (DropController* drop = gm ? gm->findController<DropController>() : nullptr) {
                // The callback holds only a weak reference and nothing of this controller, which
                // may be gone by the time the drop is due.
                engine::WeakRef<DropController> dropRef(drop);
                engine::Observable::Timer(GameDefine::TNT_LOCK_TIME)
                    .Subscribe([dropRef] {
                        if (DropController* d = dropRef.Get())
                            d->execute({});
                    })
                    .AddTo(drop);
            }
        })
        .AddTo(this);
    // Counted from the start of the effect, not from the blast: an effect_end_time of 3 would end
    // the use after 2 seconds.
    engine::Observable::Timer(effect_end_time - 1.0f)
        .Subscribe([this] {
            DestroyRunEffect();
            UseSuccess();
        })
        .AddTo(this);
}

void HardItemBombController::Attack() {
    if (IngameDataStorage* storage = sceneContext ? sceneContext->state() : nullptr)
        storage->SaveBigqueryData(BIGQUERY_ACTION::USE_ITEM_TNT);
    BoardSound::Play("zk_sfx_in_item_tnt");
    TileSlot* touched = selectedSlot.Get();
    MapDataManager* map = sceneContext ? sceneContext->map() : nullptr;
    if (!touched || !map)
        return;
    // The full target list is fixed before the first hit, so changes made by a hit cannot alter
    // which cells are struck.
    const std::vector<TileSlot*> targets = TargetCells(touched);
    // The touched cell alone decides whether splash spreads. This is asked before the hits, and
    // the splash is added to all targets before any of them is hit.
    if (map->IsSplashTile(touched)) {
        touched->AddSplashTile();
        for (TileSlot* cell : targets) cell->AddSplashTile();
    }
    for (TileSlot* cell : targets) Hit(cell);
}
