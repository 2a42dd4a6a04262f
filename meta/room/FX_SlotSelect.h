#pragma once
// A pooled sparkle sized to a slot: its emission rate and emitter shape follow the slot's size
// (in hundreds of canvas units), and it gives itself back to its pool 1.3 s after it started.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleSystem;
}

class FX_SlotSelect : public engine::Component {
public:
    static constexpr float RecycleSeconds = 1.3f;

    void SetParticle(float sizeX, float sizeY);
    // Stops the particles and returns the effect to its pool.
    void RecycleEffect();

    engine::WeakRef<engine::ParticleSystem> particle;
    // Particles per second over time, and the emitter shape's scale.
    float emitterRateOverTime = 0;
    engine::Vector3 shapeScale{1, 1, 1};
};
