/*
 * Runs the sweep of a line item over the cells that the subclass returns from SweepOrder.
 * PlayRunEffect starts the effect and the two timers; Attack then hits position 0 at once and
 * gives each later position its own timer. The sweep has to finish before USE_DURATION, because
 * its timers belong to this object: with an attack start of 0.3 s the last hit falls at 0.3 + 8 *
 * 0.1 = 1.1 s.
 */
#include "level/items/HardItemLineRemoverController.h"

#include "board/effects/BoardSound.h"
#include "board/model/MapDataManager.h"
#include "board/tiles/TileSlot.h"
#include "data/defines/GameDefine.h"
#include "engine/core/GameObject.h"
#include "engine/reactive/Observable.h"
#include "level/flow/BoardSceneContext.h"
#include "level/flow/IngameDataStorage.h"

void HardItemLineRemoverController::PlayRunEffect() {
    TileSlot* cell = selectedSlot.Get();
    if (!cell)
        return;
    BoardSound::Play(Sound());
    const engine::Vector3 centre = EffectCenter();
    engine::GameObject* effect = MakeRunEffect(cell->gameObject()->transform().parent(), centre.x, centre.y);
    // MakeRunEffect keeps the effect's own depth; this second assignment puts it at the centre's z
    // as well.
    effect->transform().set_localPosition(centre);
    engine::Observable::Timer(USE_DURATION)
        .Subscribe([this] {
            DestroyRunEffect();
            UseSuccess();
        })
        .AddTo(this);
    engine::Observable::Timer(attack_start_time).Subscribe([this] { Attack(); }).AddTo(this);
}

void HardItemLineRemoverController::Attack() {
    IngameDataStorage* storage = sceneContext ? sceneContext->state() : nullptr;
    if (storage)
        storage->SaveBigqueryData(iid == Enum_ItemIID::Rocket_V ? BIGQUERY_ACTION::USE_DRILL
                                                                : BIGQUERY_ACTION::USE_CLEANER);
    MapDataManager* map = sceneContext ? sceneContext->map() : nullptr;
    const bool splash = storage && storage->IsSpashMode();
    const std::array<TileSlot*, 9> order = SweepOrder();
    const bool lockOnReach = LockEachCellOnReach(splash);
    if (!lockOnReach)
        for (TileSlot* cell : order)
            if (cell)
                cell->LockByTime(GameDefine::ROCKET_LOCK_TIME);
    bool painting = false;
    for (size_t k = 0; k < order.size(); ++k) {
        TileSlot* cell = order[k];
        if (!cell)
            continue;
        // Cells up to and with the first painted one are not painted by the item.
        const bool paint = splash && painting;
        // This is tested after `paint` is fixed for the cell, so the first painted cell itself is
        // left out: if it is at k = 3, cells 4 to 8 get paint. The choice is made for the whole
        // line when the attack starts.
        if (splash && !painting && map && map->IsSplashTile(cell))
            painting = true;
        // The visit may run up to 0.8 s later, so it holds a weak reference and skips a cell that
        // has gone by then.
        engine::WeakRef<TileSlot> ref(cell);
        auto visit = [this, ref, paint, lockOnReach] {
            TileSlot* c = ref.Get();
            if (!c)
                return;
            if (lockOnReach)
                c->LockByTime(GameDefine::ROCKET_LOCK_TIME);
            if (paint)
                c->AddSplashTile();
            Hit(c);
        };
        if (k == 0)
            visit();
        else
            engine::Observable::Timer(static_cast<float>(k) * SWEEP_INTERVAL).Subscribe(visit).AddTo(this);
    }
}
