/*
 * Tests whether a dragged handle is near the area's centre and keeps a looping effect in step with
 * the answer. AmIInDropArea is both the test and the switch: it calls PlayEffect inside the radius
 * and ReturnEffect outside it. The effect is borrowed from the particle pool, so this class has to
 * stop it.
 */
#include "meta/room/UIDropArea.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "framework/effects/UIEffectPlayer.h"
#include "meta/room/ParticlePoolManager.h"

void UIDropArea::Awake() {
    myTrans = engine::RectTransform::Ensure(gameObject());
}

bool UIDropArea::AmIInDropArea(engine::Vector2 pos) {
    engine::RectTransform* rect = myTrans.Get();
    if (!rect)
        return false;
    const engine::Vector2 centre = rect->anchoredPosition();
    const float dx = centre.x - pos.x;
    const float dy = centre.y - pos.y;
    // The limit is exclusive: an offset of (120, 160) is exactly 200 away and counts as outside,
    // while (120, 150) is about 192 away and counts as inside.
    if (std::sqrt(dx * dx + dy * dy) < Tolerance) {
        PlayEffect();
        return true;
    }
    if (IsEffectPlaying())
        ReturnEffect();
    return false;
}

bool UIDropArea::IsEffectPlaying() const {
    const UIEffectPlayer* fx = effect.Get();
    // A pooled effect can still exist after it went back to the pool, so a live reference alone
    // does not mean that it plays.
    return fx && !fx->IsRecycled();
}

void UIDropArea::PlayEffect() {
    if (IsEffectPlaying())
        return;
    ParticlePoolManager* particles = ParticlePoolManager::Instance();
    if (!particles)
        return;
    UIEffectPlayer* fx = particles->PlayParticle(particles->Particle_SlotLoop, transform(), false);
    if (!fx)
        return;
    fx->PlayEffect(false);
    effect = fx;
}

void UIDropArea::ReturnEffect() {
    if (UIEffectPlayer* fx = effect.Get(); fx && !fx->IsRecycled())
        fx->StopEffect(ParticleStopBehavior::StopEmittingAndClear);
    effect = {};
}

void UIDropArea::DropSuccess() {
    ReturnEffect();
}
