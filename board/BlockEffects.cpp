/*
 * Takes an effect from the pool, places it under the given parent and starts a timer that hands it
 * back.
 */
#include "board/BlockEffects.h"

#include "blocks/EffectDurationTable.h"
#include "engine/GameObject.h"
#include "engine/Observable.h"
#include "engine/World.h"
#include "framework/NwPoolManager.h"

float BlockEffects::DurationOf(const std::string& effectName) {
    if (durations)
        if (const EffectDurationTable::EffectTiming* timing = durations->Find(effectName))
            return timing->duration;
    return DEFAULT_DURATION;
}

void BlockEffects::PlayOnce(const std::string& effectName, engine::Transform* parent,
                            engine::Vector3 localPosition) {
    VexaFramework::NwPoolManager* pools = VexaFramework::NwPoolManager::instance();
    if (!pools || !engine::World::HasTemplate(effectName))
        return;
    engine::Transform* t = pools->GetEffect(effectName);
    if (!t)
        return;
    t->SetParent(parent, false);
    t->set_localPosition(localPosition);
    // A pooled object may still carry the scale of its last use.
    t->set_localScale({1, 1, 1});
    // The timer holds the effect weakly and is tied to its object, so an effect destroyed early is
    // not returned.
    engine::WeakRef<engine::GameObject> effect(t->gameObject());
    engine::Observable::Timer(DurationOf(effectName))
        .Subscribe([effect] {
            engine::GameObject* go = effect.Get();
            // The pool manager is looked up again because it may have gone while the effect ran.
            VexaFramework::NwPoolManager* p = VexaFramework::NwPoolManager::instance();
            if (go && p)
                p->ReturnEffect(go);
        })
        .AddTo(t->gameObject());
}
