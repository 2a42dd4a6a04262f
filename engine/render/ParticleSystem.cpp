/*
 * Emits bursts of particles, moves and ages them in Update, and hands the render context one
 * sprite per living particle. While particles_ is empty Update returns at once, so stopAction runs
 * only in the Update that removes the last particle, not after Stop or Clear. A system's generator
 * starts from the shared seed and a creation count, so a replay needs SetRandomSeed called before
 * the systems are made, and the same order of creation.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/RenderContext.h"

namespace engine {

namespace {
uint64_t g_seed = 0x9E3779B97F4A7C15ull;
uint64_t g_systems = 0;

uint64_t SplitMix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}
}  // namespace

void ParticleSystem::SetRandomSeed(uint64_t seed) {
    g_seed = seed;
    g_systems = 0;
}

ParticleSystem::ParticleSystem() : rng_(SplitMix(g_seed + ++g_systems)) {}

float ParticleSystem::NextRandom() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 7;
    rng_ ^= rng_ << 17;
    // Keeps the top 24 bits, which a float holds exactly, so the result cannot round up to 1.
    return static_cast<float>(rng_ >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::Emit(int count) {
    if (count <= 0)
        return;
    Vector3 origin = transform()->position();
    particles_.reserve(particles_.size() + static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // With the defaults, a draw of 0.25 gives 90 - 90 = 0 degrees, straight right. The angle
        // is drawn before the speed; swapping them would change a replayed burst.
        float angle = (direction + (NextRandom() - 0.5f) * spreadAngle) * Mathf::Deg2Rad;
        float speed = startSpeed * (1 + (NextRandom() * 2 - 1) * speedVariation);
        particles_.push_back({{origin.x, origin.y}, {std::cos(angle) * speed, std::sin(angle) * speed}, 0});
    }
}

void ParticleSystem::Stop(bool clear) {
    if (clear)
        particles_.clear();
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (playOnEnable)
        Play();
}

void ParticleSystem::Update() {
    if (particles_.empty())
        return;
    float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
    if (!particles_.empty())
        return;
    if (stopAction == ParticleStopAction::Disable)
        gameObject()->SetActive(false);
    else if (stopAction == ParticleStopAction::Destroy)
        gameObject()->world()->Destroy(gameObject());
}

void ParticleSystem::Draw(RenderContext& context) {
    if (sprite.empty())
        return;
    float z = transform()->position().z;
    for (const auto& p : particles_) {
        float t = lifetime > 0 ? Mathf::Clamp01(p.age / lifetime) : 1.f;
        float size = Mathf::LerpUnclamped(startSize, endSize, t);
        SpritePlacement place;
        place.center = {p.position.x, p.position.y, z};
        place.width = place.height = size;
        place.color = Color::Lerp(startColor, endColor, t);
        context.AddSprite(sprite, place);
    }
}

}  // namespace engine
