/*
 * Shows a reward icon, flies it to a target and recycles it, using two tweens started together:
 * one moves the icon, the other's completion triggers the recycling.
 */
#include "framework/effects/UIRewardCollectEffect.h"

#include "engine/core/Random.h"
#include "engine/io/Audio.h"
#include "engine/render/Tweens.h"
#include "framework/services/ObjectPool.h"

void UIRewardCollectEffect::Init() {
    if (engine::GameObject* icon = Icon())
        icon->SetActive(true);
}

void UIRewardCollectEffect::MoveEffect(engine::Vector3 targetPos) {
    engine::GameObject* icon = Icon();
    // With no icon there is no tween whose completion could recycle the effect, so it goes back at
    // once.
    if (!icon) {
        RecycleEffect();
        return;
    }
    lastFlightTime = engine::Random::Range(MinFlightTime(), MaxFlightTime());
    engine::Tweens::Move(&icon->transform(), targetPos, lastFlightTime, true)
        .SetEase(engine::Ease::OutQuad)
        .OnComplete([this] {
            if (engine::Animator* a = animator.Get())
                a->set_enabled(true);
            engine::Audio::PlaySound(ArrivalSound);
        });
    // Counted from the start of the flight: a 1 s flight leaves 2 s at the target.
    engine::Tweens::Scale(&icon->transform(), 1.f, RecycleAfter).OnComplete([this] { RecycleEffect(); });
}

void UIRewardCollectEffect::RecycleEffect() {
    if (engine::GameObject* icon = Icon())
        icon->SetActive(false);
    // MoveEffect enables the animator only on arrival, so it is switched off for the next use.
    if (engine::Animator* a = animator.Get())
        a->set_enabled(false);
    VexaFramework::Pooling::ObjectPoolExtensions::Recycle(gameObject());
}
