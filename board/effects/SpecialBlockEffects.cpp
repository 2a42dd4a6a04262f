/*
 * Borrows pooled effects, plays a trigger on them and makes sure a waiting caller is called back
 * even when there is no effect object. Take is the single way out of the pool and Return the way
 * back; the Play variants differ in who gives the effect back afterwards. When the effect is
 * missing, RunTime supplies the wait and AfterOnBoard runs the callback, so a caller can pass on a
 * null result from Take without checking it.
 */
#include "board/effects/SpecialBlockEffects.h"

#include "board/content/EffectDurationTable.h"
#include "board/effects/BlockEffects.h"
#include "board/effects/EffectFactory.h"
#include "board/effects/Effector.h"
#include "board/model/BlockBoard.h"
#include "board/tiles/TileSlot.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reactive/Observable.h"

Effector* SpecialBlockEffects::Take(const std::string& effectName, engine::Transform* parent,
                                    engine::Vector3 localPosition) {
    EffectFactory* factory = EffectFactory::Instance();
    if (!factory || !engine::World::HasTemplate(effectName))
        return nullptr;
    engine::Transform* t = factory->GetEffectByName(effectName);
    if (!t)
        return nullptr;
    Effector* effector = t->gameObject()->GetComponent<Effector>();
    // An object without an Effector goes straight back, since the null result leaves the caller
    // nothing to return.
    if (!effector) {
        factory->ReturnEffect(t->gameObject());
        return nullptr;
    }
    // Position and scale are set after the parent, because they are local to it and a pooled
    // object may still carry values from its last use.
    t->SetParent(parent, false);
    t->set_localPosition(localPosition);
    t->set_localScale({1, 1, 1});
    t->gameObject()->SetActive(true);
    return effector;
}

HeldEffect SpecialBlockEffects::TakeHeld(const std::string& effectName, engine::Transform* parent,
                                         engine::Vector3 localPosition) {
    HeldEffect held;
    // The name is kept even when Take finds nothing, because Play needs it to look up the run
    // time.
    held.name = effectName;
    held.effector = Take(effectName, parent, localPosition);
    return held;
}

Effector* SpecialBlockEffects::TakeOnCell(const std::string& effectName, const TileSlot* cell) {
    if (!cell)
        return nullptr;
    return Take(effectName, &cell->gameObject()->transform(), {});
}

float SpecialBlockEffects::RunTime(const std::string& effectName, const std::string& trigger) {
    if (const EffectDurationTable* table = BlockEffects::durations()) {
        if (const EffectDurationTable::EffectTiming* timing = table->Find(effectName)) {
            // With a duration of 0.8 and a listed trigger "A" of 0.3, "A" gives 0.3 and an
            // unlisted "B" gives 0.8.
            auto it = timing->triggers.find(trigger);
            return it != timing->triggers.end() ? it->second : timing->duration;
        }
    }
    return BlockEffects::DEFAULT_DURATION;
}

void SpecialBlockEffects::AfterOnBoard(float seconds, std::function<void()> fn) {
    auto stream = engine::Observable::Timer(seconds).Subscribe([fn = std::move(fn)] { fn(); });
    if (BlockBoard* board = BlockBoard::Instance())
        stream.AddTo(board->gameObject());
}

void SpecialBlockEffects::PlayAndReturn(const std::string& effectName, Effector* effect,
                                        const std::string& trigger, std::function<void()> onComplete) {
    if (!effect) {
        if (onComplete)
            AfterOnBoard(RunTime(effectName, trigger), std::move(onComplete));
        return;
    }
    engine::WeakRef<Effector> ref(effect);
    effect->AddOnCompleteListener([ref, done = std::move(onComplete)] {
        Effector* fx = ref.Get();
        if (fx)
            fx->RemoveListener();
        if (done)
            done();
        // The reference is read again because the callback may already have returned the effect;
        // it then reads null and no second return is made.
        if (Effector* still = ref.Get())
            Return(still);
    });
    effect->Play(trigger);
}

void SpecialBlockEffects::Play(const HeldEffect& effect, const std::string& trigger,
                               std::function<void()> onComplete) {
    Effector* fx = effect.Get();
    if (!fx) {
        if (onComplete)
            AfterOnBoard(RunTime(effect.name, trigger), std::move(onComplete));
        return;
    }
    if (onComplete) {
        engine::WeakRef<Effector> ref(fx);
        fx->AddOnCompleteListener([ref, done = std::move(onComplete)] {
            if (Effector* e = ref.Get())
                e->RemoveListener();
            done();
        });
    } else {
        // Clears a listener left from an earlier trigger, which would otherwise fire at the end of
        // this one.
        fx->RemoveListener();
    }
    fx->gameObject()->SetActive(true);
    fx->Play(trigger);
}

void SpecialBlockEffects::PlayKeep(Effector* effect, const std::string& trigger) {
    if (!effect)
        return;
    effect->RemoveListener();
    effect->Play(trigger);
}

void SpecialBlockEffects::Return(Effector* effect) {
    if (!effect)
        return;
    effect->RemoveListener();
    if (EffectFactory* factory = EffectFactory::Instance())
        factory->ReturnEffect(effect->gameObject());
}

void SpecialBlockEffects::Return(HeldEffect& effect) {
    // Only the handle is dropped. The name stays, so a later Play with a callback still waits the
    // run time.
    Return(effect.Get());
    effect.effector.Reset();
}
