/*
 * Sizes a sparkle to its slot, emits its particles and returns it to the pool after a fixed time.
 * SetParticle starts the effect and a timer, which ends in RecycleEffect.
 */
#include "meta/room/FX_SlotSelect.h"

#include "engine/core/GameObject.h"
#include "engine/reactive/Observable.h"
#include "engine/render/ParticleSystem.h"
#include "framework/services/ObjectPool.h"
#include "framework/services/TLog.h"

void FX_SlotSelect::SetParticle(float sizeX, float sizeY) {
    const float x = sizeX / 100.f;
    const float y = sizeY / 100.f;
    const float previous = emitterRateOverTime;
    // The rate grows with the slot's area: 100 by 50 units gives 1 * 0.5 * 50 = 25 per second. The
    // Emit below releases the whole run's worth at once, 25 * 1.3 = 32.5, cut to 32.
    emitterRateOverTime = x * y * 50.f;
    VexaFramework::TLog("FX_SlotSelect").Log("emission {0} (was {1})", emitterRateOverTime, previous);
    shapeScale = {x, y, 1};
    if (engine::ParticleSystem* system = particle.Get())
        system->Emit(static_cast<int>(emitterRateOverTime * RecycleSeconds));
    // The timer holds the effect weakly, so a tick after its destruction does nothing.
    engine::WeakRef<FX_SlotSelect> self = this;
    engine::Observable::Timer(RecycleSeconds)
        .Subscribe([self](int64_t) {
            if (FX_SlotSelect* s = self.Get())
                s->RecycleEffect();
        })
        .AddTo(this);
}

void FX_SlotSelect::RecycleEffect() {
    if (engine::ParticleSystem* system = particle.Get())
        system->Stop(true);
    VexaFramework::Pooling::ObjectPoolExtensions::Recycle(gameObject());
}
