#pragma once
// A particle effect on the UI that can give itself back to its pool. PlayEffect shows and plays
// it and gives its duration; with the automatic return it is stopped and recycled once that time
// has passed. Recycling puts a pooled effect back into its pool and destroys any other.
//
//   auto* fx = ObjectPoolExtensions::Spawn<UIEffectPlayer>("FX_Star", pos, parent);
//   fx->PoolSetting(true, true);
//   fx->PlayEffect(true);
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "framework/util/PartRef.h"

// How a stop treats the particles already alive.
enum class ParticleStopBehavior : uint8_t { StopEmittingAndClear = 0, StopEmitting = 1 };

class UIEffectPlayer : public engine::Component {
public:
    void PoolSetting(bool createFromPool, bool autoReturn);
    // The effect's duration in seconds (0, doing nothing, without a particle system).
    float PlayEffect(bool autoReturn);
    // Stops the particles and recycles the effect, cancelling a pending automatic return.
    virtual void StopEffect(ParticleStopBehavior behavior);

    bool IsRecycled() const { return recycled_; }

    VexaFramework::PartRef<engine::ParticleSystem> particle;
    bool playWithChild = true;
    bool CreatedFromPool = false;
    bool AutoReturnToPool = false;
    engine::RoutineHandle coAutoReturn;

protected:
    void DoRecycleControl();
    void DoRecycle();

private:
    engine::Routine AutoReturn(float seconds);
    void StopParticles(ParticleStopBehavior behavior);
    bool recycled_ = false;
};
