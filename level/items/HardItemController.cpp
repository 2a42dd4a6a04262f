/*
 * Times one use of an item from the touched cell to its end. Use stores the cell and calls Run,
 * which by default starts the effect and two timers: one leads to Attack, the other removes the
 * effect and calls UseSuccess. Both are tied to this component, so effect_end_time has to leave
 * room for every hit.
 */
#include "level/items/HardItemController.h"

#include "board/effects/IngameEffectTemplates.h"
#include "board/tiles/TileSlot.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reactive/Observable.h"

void HardItemController::Use(TileSlot* cell) {
    selectedSlot = cell;
    Run();
}

engine::GameObject* HardItemController::MakeRunEffect(engine::Transform* parent, float x, float y) {
    engine::GameObject* effect =
        IngameEffectTemplates::InstantiateOrPlaceholder(effectPrefab_saltmere, parent);
    // The prefab's own depth is read before x and y are replaced.
    const float z = effect->transform().localPosition().z;
    effect->transform().set_localPosition({x, y, z});
    _runEffect = effect;
    return effect;
}

void HardItemController::DestroyRunEffect() {
    if (engine::GameObject* effect = _runEffect.Get())
        engine::Destroy(effect);
    _runEffect.Reset();
}

void HardItemController::PlayRunEffect() {
    TileSlot* cell = selectedSlot.Get();
    if (!cell)
        return;
    MakeRunEffect(&cell->gameObject()->transform(), 0, 0);
    engine::Observable::Timer(attack_start_time).Subscribe([this] { Attack(); }).AddTo(this);
    engine::Observable::Timer(effect_end_time)
        .Subscribe([this] {
            DestroyRunEffect();
            UseSuccess();
        })
        .AddTo(this);
}

void HardItemController::UseSuccess() {
    // The signal goes out before Destroy because its listeners still read this controller, for
    // example its item id.
    ITEM_USE_SUCCESS.Emit(this);
    engine::Destroy(gameObject());
}

void HardItemController::Hit(TileSlot* cell) {
    if (cell)
        cell->OnDamgeByItem(this);
}
