/*
 * Plays a short scale pulse with a burst sprite on an icon and ends it only after the last
 * overlapping play. AddTo builds the parts in their hidden, resting state and shares one
 * registered animator controller between icons. Play restarts the visuals and starts a timer that
 * leads to Stop; the two play counters let Stop tell an early timer from the final one.
 */
#include "level/ui/FX_GoalCollect.h"

#include <memory>

#include "engine/reactive/Observable.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void FX_GoalCollect::RegisterController() {
    // The controller is looked up by name, so only the first icon builds it.
    if (engine::AnimatorController::Find(CONTROLLER))
        return;
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = CONTROLLER;
    const engine::Vector3 rest{REST_SCALE, REST_SCALE, 1};
    const engine::Vector3 big{REST_SCALE * 1.3f, REST_SCALE * 1.3f, 1};
    // The scale goes from 1.2 to 1.56 in 0.12 s and is back at 0.35 s, half of PLAY_TIME, so the
    // clip's tracks finish before the timer fires.
    engine::AnimationClip& pulse = controller->AddClip(CLIP, 0.35f);
    pulse.tracks.push_back(
        engine::AnimationTrack::Scale(rest, big, 0, 0.12f, engine::AnimationEase::OutQuad));
    pulse.tracks.push_back(
        engine::AnimationTrack::Scale(big, rest, 0.12f, 0.35f, engine::AnimationEase::InOutQuad));
    engine::AnimatorController::Register(controller);
}

FX_GoalCollect* FX_GoalCollect::AddTo(engine::GameObject* icon) {
    RegisterController();
    auto* fx = icon->AddComponent<FX_GoalCollect>();
    auto* animator = icon->AddComponent<engine::Animator>();
    animator->SetController(std::string_view(CONTROLLER));
    animator->set_enabled(false);
    fx->collectAnimator = animator;
    // The burst glows behind the icon: a sibling drawn just before it, over the same place.
    engine::Transform* holder = icon->transform().parent();
    engine::GameObject* particle =
        engine::GameObject::Create("collectParticle", holder ? holder->gameObject() : icon);
    engine::RectTransform* rt = engine::RectTransform::Ensure(particle);
    if (holder) {
        engine::RectTransform* place = engine::RectTransform::Ensure(icon);
        rt->SetAnchors(place->anchorMin(), place->anchorMax());
        rt->set_pivot(place->pivot());
        rt->set_anchoredPosition(place->anchoredPosition());
        // A sibling does not inherit the icon's scale, so the resting scale goes into its size: a
        // delta of 100 becomes 120.
        rt->set_sizeDelta(place->sizeDelta() * REST_SCALE);
        particle->transform().SetSiblingIndex(icon->transform().GetSiblingIndex());
    } else {
        // Without a parent the burst is the icon's own child, stretched over it, and takes its
        // scale from it.
        rt->SetAnchors({0, 0}, {1, 1});
        rt->set_sizeDelta({0, 0});
    }
    auto* burst = particle->AddComponent<engine::Image>();
    burst->sprite = PARTICLE_SPRITE;
    burst->raycastTarget = false;
    particle->SetActive(false);
    fx->collectParticle = particle;
    icon->transform().set_localScale({REST_SCALE, REST_SCALE, 1});
    return fx;
}

void FX_GoalCollect::Play() {
    engine::Animator* animator = collectAnimator.Get();
    engine::GameObject* particle = collectParticle.Get();
    // From the start, also while an earlier pulse runs.
    if (animator)
        animator->set_enabled(false);
    if (particle)
        particle->SetActive(false);
    ++totalPlayCount;
    if (animator) {
        animator->set_enabled(true);
        animator->Play(CLIP);
    }
    if (particle)
        particle->SetActive(true);
    IsStop = false;
    // Each play has its own timer. AddTo ties it to this component, since the callback uses the
    // bare this pointer.
    engine::Observable::Timer(PLAY_TIME).Subscribe([this] { Stop(); }).AddTo(this);
}

void FX_GoalCollect::Stop() {
    // With plays at 0 s and 0.3 s the total is 2: the timer at 0.7 s counts 1 and returns, the one
    // at 1.0 s counts 2, clears both counters and ends the effect.
    ++currentPlayCount;
    // A later arrival's pulse is still running: it ends the effect.
    if (currentPlayCount < totalPlayCount)
        return;
    currentPlayCount = 0;
    totalPlayCount = 0;
    if (engine::Animator* animator = collectAnimator.Get()) {
        animator->Stop();
        animator->set_enabled(false);
    }
    transform()->set_localScale({REST_SCALE, REST_SCALE, 1});
    if (engine::GameObject* particle = collectParticle.Get())
        particle->SetActive(false);
    IsStop = true;
}
