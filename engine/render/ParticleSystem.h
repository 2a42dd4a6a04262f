#pragma once
// A burst of small sprites flying out of the object's position and fading: Play emits
// `burstCount` particles at once in random directions within `spreadAngle` around `direction`;
// each moves in world space under `gravity`, shrinks from startSize to endSize and goes from
// startColor to endColor over its lifetime. The draw order is that of a renderer (layer, order).
// When the last particle has died, `stopAction` may disable or destroy the object. Directions and
// speeds come from a random sequence seeded per system from SetRandomSeed, so a run replays.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class ParticleStopAction : uint8_t { None = 0, Disable = 1, Destroy = 2 };

class ParticleSystem : public Renderer {
public:
    ParticleSystem();

    std::string sprite = "particle";
    int burstCount = 12;
    float lifetime = 0.6f;
    float startSpeed = 3;
    float speedVariation = 0.5f;  // speeds spread over startSpeed x (1 - v .. 1 + v)
    float direction = 90;         // degrees, counter-clockwise from +x
    float spreadAngle = 360;      // degrees around `direction`
    float startSize = 0.3f, endSize = 0.1f;
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    Vector2 gravity{0, -6};
    bool playOnEnable = false;
    bool useUnscaledTime = false;
    ParticleStopAction stopAction = ParticleStopAction::None;

    void Play() { Emit(burstCount); }
    void Emit(int count);
    // Stops emitting; with `clear` the living particles go too.
    void Stop(bool clear = true);
    void Clear() { particles_.clear(); }
    bool isPlaying() const { return !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    static void SetRandomSeed(uint64_t seed);

    void OnEnable() override;
    void Update() override;
    void Draw(RenderContext& context) override;

private:
    struct Particle {
        Vector2 position, velocity;
        float age = 0;
    };
    float NextRandom();  // [0, 1)
    std::vector<Particle> particles_;
    uint64_t rng_;
};

}  // namespace engine
