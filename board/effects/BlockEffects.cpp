/*
 * Borrows effects from the level's EffectFactory and sees that they get back to it. PlayOnce
 * handles the whole loan itself, while a caller of Take must finish with Return or ReturnAfter.
 * Effects are held by weak reference during the wait, and the factory is looked up again on
 * return, so either may vanish in between without harm.
 */
#include "board/effects/BlockEffects.h"

#include "board/content/EffectDurationTable.h"
#include "board/effects/EffectFactory.h"
#include "board/effects/Effector.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reactive/Observable.h"

const EffectDurationTable* BlockEffects::durations() {
    const EffectFactory* factory = EffectFactory::Instance();
    return factory ? factory->durations : nullptr;
}

// Falls back to DEFAULT_DURATION when the factory, its table or the entry is missing.
float BlockEffects::DurationOf(const std::string& effectName) {
    if (const EffectDurationTable* table = durations())
        if (const EffectDurationTable::EffectTiming* timing = table->Find(effectName))
            return timing->duration;
    return DEFAULT_DURATION;
}

engine::Transform* BlockEffects::Take(const std::string& effectName, engine::Transform* parent,
                                      engine::Vector3 localPosition) {
    EffectFactory* factory = EffectFactory::Instance();
    // The template is checked first, so an effect without art is skipped before the factory is
    // asked for it.
    if (!factory || !engine::World::HasTemplate(effectName))
        return nullptr;
    engine::Transform* t = factory->GetEffectByName(effectName);
    if (!t)
        return nullptr;
    // The parent is set before the local position, because the position is meant relative to that
    // parent.
    t->SetParent(parent, false);
    t->set_localPosition(localPosition);
    return t;
}

void BlockEffects::Return(engine::GameObject* effect) {
    if (!effect)
        return;
    if (EffectFactory* factory = EffectFactory::Instance())
        factory->ReturnEffect(effect);
}

void BlockEffects::ReturnAfter(engine::Transform* effect, float seconds) {
    if (!effect)
        return;
    engine::WeakRef<engine::GameObject> ref(effect->gameObject());
    // Tied to the effect's own object, so the timer dies with it; the weak reference makes a late
    // return do nothing.
    engine::Observable::Timer(seconds).Subscribe([ref] { Return(ref.Get()); }).AddTo(effect->gameObject());
}

void BlockEffects::PlayOnce(const std::string& effectName, engine::Transform* parent,
                            engine::Vector3 localPosition, const std::string& trigger) {
    EffectFactory* factory = EffectFactory::Instance();
    if (!factory || !engine::World::HasTemplate(effectName))
        return;
    engine::Transform* t = factory->GetEffectByName(effectName);
    if (!t)
        return;
    t->SetParent(parent, false);
    t->set_localPosition(localPosition);
    engine::WeakRef<engine::GameObject> effect(t->gameObject());
    // Shared by the normal end and the case without an Effector.
    auto giveBack = [effect] {
        if (engine::GameObject* go = effect.Get())
            if (EffectFactory* f = EffectFactory::Instance())
                f->ReturnEffect(go);
    };
    Effector* effector = t->gameObject()->GetComponent<Effector>();
    // Without an Effector nothing would ever report the end, so the effect goes back at once
    // instead of staying on the board.
    if (!effector) {
        giveBack();
        return;
    }
    // Registered before Play, so an end reported during Play itself is not missed.
    effector->AddOnCompleteListener(giveBack);
    if (trigger.empty())
        effector->Play();
    else
        effector->Play(trigger);
}
