/*
 * Plays a particle system with its nested ones and gives the object up once the main one is no
 * longer playing. Update makes that check, so SoftStop only stops the particles and leaves the
 * recycling to it, while HardStop recycles at once. Both stops act only after Play has set Acting.
 */
#include "framework/effects/UIParticlePlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/services/ObjectPool.h"

namespace {
void ForEachSystem(engine::ParticleSystem* root, void (*fn)(engine::ParticleSystem*)) {
    for (engine::ParticleSystem* s :
         root->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
        fn(s);
}
}  // namespace

void UIParticlePlayer::Play() {
    Acting = true;
    if (engine::ParticleSystem* main = MainParticle.Get())
        ForEachSystem(main, [](engine::ParticleSystem* s) { s->Play(); });
}

void UIParticlePlayer::SoftStop() {
    if (Acting)
        DoStop();
}

void UIParticlePlayer::HardStop() {
    if (!Acting)
        return;
    DoStop();
    DoRecycle();
}

void UIParticlePlayer::PlayWithoutParent() {
    if (engine::ParticleSystem* main = MainParticle.Get())
        main->transform()->SetParent(nullptr, true);
    Play();
}

void UIParticlePlayer::Update() {
    DoRecycleControl();
}

void UIParticlePlayer::DoRecycleControl() {
    engine::ParticleSystem* main = MainParticle.Get();
    // A missing main particle counts as finished, so such an object is given up at its first
    // Update.
    if (!main || !main->isPlaying())
        DoRecycle();
}

void UIParticlePlayer::DoRecycle() {
    // HardStop may already have destroyed the object when Update asks again.
    if (gameObject()->destroyed())
        return;
    if (!CreatedFromPool) {
        engine::Destroy(gameObject());
        return;
    }
    if (engine::ParticleSystem* main = MainParticle.Get())
        main->Clear();
    // From here until the next Play, both stops leave the pooled object alone.
    Acting = false;
    transform()->SetParent(nullptr, true);
    VexaFramework::Pooling::ObjectPoolExtensions::Recycle(gameObject());
}

void UIParticlePlayer::DoStop() {
    if (engine::ParticleSystem* main = MainParticle.Get())
        ForEachSystem(main, [](engine::ParticleSystem* s) { s->Stop(false); });
}
