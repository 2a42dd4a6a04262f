/*
 * Hands pooled effects out by template name and takes them back, tracking the ones in use through
 * weak references. GetEffectByName adds an entry, ReturnEffect removes it and LevelFinish empties
 * the whole list; both ways back end in GiveBack, which chooses between the pool and destruction.
 * An effect destroyed elsewhere simply stops counting as active.
 */
#include "board/effects/EffectFactory.h"

#include <algorithm>

#include "board/effects/Effector.h"
#include "data/defines/DataError.h"
#include "engine/core/PoolManager.h"
#include "engine/core/SpawnPool.h"
#include "engine/core/World.h"
#include "framework/services/NwPoolManager.h"

// Clears the shared reference only while it still names this object, so a factory that woke later
// and took the place over stays registered.
void EffectFactory::OnDestroy() {
    if (_instance.Get() == this)
        _instance.Reset();
}

engine::Transform* EffectFactory::GetEffectByName(const std::string& effectName) {
    if (!engine::World::HasTemplate(effectName))
        throw DataError("effect templates", effectName, "no effect template has this name");
    VexaFramework::NwPoolManager* pools = VexaFramework::NwPoolManager::instance();
    if (!pools)
        throw DataError("board scene", "NwPoolManager", "the scene has no pool manager for effects");
    engine::Transform* t = pools->GetEffect(effectName);
    if (!t)
        throw DataError("effect templates", effectName, "the effect pool could not make this effect");
    t->set_localScale({1, 1, 1});
    _activatedEffect.emplace_back(t->gameObject());
    return t;
}

void EffectFactory::GiveBack(engine::GameObject* effect) {
    if (Effector* effector = effect->GetComponent<Effector>())
        effector->OnToPool();
    // Without a pool manager there is nowhere to keep the effect, so its own world destroys it.
    if (VexaFramework::NwPoolManager* pools = VexaFramework::NwPoolManager::instance())
        pools->ReturnEffect(effect);
    else
        effect->world()->Destroy(effect);
}

void EffectFactory::ReturnEffect(engine::GameObject* effect) {
    if (!effect)
        return;
    auto it =
        std::find_if(_activatedEffect.begin(), _activatedEffect.end(),
                     [effect](const engine::WeakRef<engine::GameObject>& r) { return r.Get() == effect; });
    if (it != _activatedEffect.end()) {
        // The entry goes before GiveBack runs, so a nested return of the same object no longer
        // finds it here.
        _activatedEffect.erase(it);
        GiveBack(effect);
        return;
    }
    // Not one of ours that is out: hand it on only when the effect pool still counts it as out,
    // since giving a copy back twice would destroy it while it waits in the pool.
    engine::SpawnPool* pool =
        engine::PoolManager::Current().FindPool(VexaFramework::NwPoolManager::EFFECT_POOL_NAME);
    if (pool && pool->IsSpawned(effect))
        GiveBack(effect);
    else
        _log.LogWarning("ReturnEffect: " + effect->name() + " is not out of the effect pool");
}

bool EffectFactory::NoRemainEffect() const {
    return ActiveCount() == 0;
}

size_t EffectFactory::ActiveCount() const {
    // Dead references stay in the list until LevelFinish, so the size alone would be too high:
    // three entries with one destroyed count as 2.
    return static_cast<size_t>(
        std::count_if(_activatedEffect.begin(), _activatedEffect.end(),
                      [](const engine::WeakRef<engine::GameObject>& r) { return r.IsAlive(); }));
}

void EffectFactory::LevelFinish() {
    std::vector<engine::WeakRef<engine::GameObject>> out;
    // Swapping first empties the member list, so a ReturnEffect call made during the loop cannot
    // change the vector being walked.
    out.swap(_activatedEffect);
    for (const engine::WeakRef<engine::GameObject>& ref : out)
        if (engine::GameObject* effect = ref.Get())
            GiveBack(effect);
}
