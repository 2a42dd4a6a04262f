/*
 * Opens and closes a window with an optional effect and a punch of its scale. UIOpen and UIClose
 * start the effect if one is set, then the punch, and run the end callback at once, without
 * waiting for either. Effects share one coroutine handle, so a new effect replaces the one still
 * being waited for.
 */
#include "framework/ui/UIObjectWithEffectBase.h"

#include "engine/core/GameObject.h"
#include "engine/render/Tweens.h"

void UIObjectWithEffectBase::UIOpen() {
    if (UIEffectPlayer* effect = openEffect.Get())
        PlayEffect(effect, false, nullptr);
    PlayOpenAnimation(eventOpenAnimationEnd);
}

void UIObjectWithEffectBase::UIClose() {
    if (UIEffectPlayer* effect = closeEffect.Get())
        PlayEffect(effect, false, nullptr);
    PlayCloseAnimation(eventCloseAnimationEnd);
}

void UIObjectWithEffectBase::PlayOpenAnimation(std::function<void()> endAnimation) {
    // A punch cut short can leave the scale off 1, so it is killed and the scale reset before the
    // next punch starts.
    engine::Tweens::KillByTarget(transform());
    transform()->set_localScale({1, 1, 1});
    Punch();
    if (endAnimation)
        endAnimation();
}

void UIObjectWithEffectBase::PlayCloseAnimation(std::function<void()> endAnimation) {
    Punch();
    if (endAnimation)
        endAnimation();
}

void UIObjectWithEffectBase::Punch() {
    engine::Transform* t = transform();
    engine::Tweens::PunchScale(t, {PunchAmount, PunchAmount, PunchAmount}, PunchDuration, PunchVibrato,
                               PunchElasticity)
        .OnComplete([t] {
            t->set_localScale({1, 1, 1});
        });
}

void UIObjectWithEffectBase::PlayEffect(UIEffectPlayer* effect, bool, std::function<void()> effectPlayEnd) {
    if (!effect) {
        if (effectPlayEnd)
            effectPlayEnd();
        return;
    }
    // Stopping the earlier routine during its wait also means its end callback does not run.
    StopCoroutine(currentCoroutine);
    currentCoroutine = StartCoroutine(EffectRoutine(effect, std::move(effectPlayEnd)));
}

engine::Routine UIObjectWithEffectBase::EffectRoutine(engine::WeakRef<UIEffectPlayer> effect,
                                                      std::function<void()> effectPlayEnd) {
    float seconds = 0;
    // A player that is already gone gives a wait of 0 seconds, and the end callback still runs.
    if (UIEffectPlayer* player = effect.Get())
        seconds = player->PlayEffect(false);
    co_await engine::WaitForSeconds(seconds);
    // Cleared before the callback, so an effect started from inside it keeps its own handle and
    // does not try to stop this routine.
    currentCoroutine = {};
    if (effectPlayEnd)
        effectPlayEnd();
}
