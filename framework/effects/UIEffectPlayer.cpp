/*
 * Plays a particle effect, then gives its object up, to the pool or by destroying it. The delayed
 * return and StopEffect both end in DoRecycleControl, which clears particles still playing before
 * DoRecycle. The recycled_ flag, reset by PlayEffect, makes repeated requests harmless.
 */
#include "framework/effects/UIEffectPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/services/ObjectPool.h"

namespace {
// The system itself and, with nested systems, those of its children.
std::vector<engine::ParticleSystem*> Systems(engine::ParticleSystem* root, bool withChildren) {
    if (!withChildren)
        return {root};
    return root->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true);
}
}  // namespace

void UIEffectPlayer::PoolSetting(bool createFromPool, bool autoReturn) {
    // Only CreatedFromPool steers the recycling here; whether the return is automatic follows
    // PlayEffect's argument.
    CreatedFromPool = createFromPool;
    AutoReturnToPool = autoReturn;
}

float UIEffectPlayer::PlayEffect(bool autoReturn) {
    engine::ParticleSystem* system = particle.Get();
    if (!system)
        return 0;
    recycled_ = false;
    gameObject()->SetActive(true);
    for (engine::ParticleSystem* s : Systems(system, playWithChild)) s->Play();
    // The root system's lifetime alone sets the time, so nested systems that run longer are cut
    // short by an automatic return.
    float duration = system->lifetime;
    if (autoReturn) {
        // Drops a return still pending from an earlier play, which would otherwise end this one
        // too soon.
        StopCoroutine(coAutoReturn);
        coAutoReturn = StartCoroutine(AutoReturn(duration));
    }
    return duration;
}

void UIEffectPlayer::StopEffect(ParticleStopBehavior behavior) {
    if (particle)
        StopParticles(behavior);
    DoRecycleControl();
}

engine::Routine UIEffectPlayer::AutoReturn(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    // Forgets the handle first, so that DoRecycle does not try to stop the coroutine it is running
    // in.
    coAutoReturn = {};
    DoRecycleControl();
}

void UIEffectPlayer::DoRecycleControl() {
    if (engine::ParticleSystem* system = particle.Get(); system && system->isPlaying())
        StopParticles(ParticleStopBehavior::StopEmittingAndClear);
    DoRecycle();
}

void UIEffectPlayer::DoRecycle() {
    // Without this, a stop after the automatic return would hand the same object to the pool
    // twice.
    if (recycled_)
        return;
    recycled_ = true;
    if (!CreatedFromPool) {
        engine::Destroy(gameObject());
        return;
    }
    if (coAutoReturn) {
        StopCoroutine(coAutoReturn);
        coAutoReturn = {};
    }
    if (engine::ParticleSystem* system = particle.Get())
        system->Clear();
    VexaFramework::Pooling::ObjectPoolExtensions::Recycle(gameObject());
}

void UIEffectPlayer::StopParticles(ParticleStopBehavior behavior) {
    engine::ParticleSystem* system = particle.Get();
    if (!system)
        return;
    for (engine::ParticleSystem* s : Systems(system, playWithChild))
        s->Stop(behavior == ParticleStopBehavior::StopEmittingAndClear);
}
