/*
 * Runs the celebration of a cleared room as a timed coroutine. CoEpisodeClearEffect drives the
 * animator, hides the slot items and zooms the room, while CoSlotEffect runs beside it and brings
 * the items back. The two share no signal and stay in step only through their fixed waits, so a
 * changed time in one has to be matched in the other and in ReturnSeconds. lobby must be set
 * before playing.
 */
#include "meta/room/UIEpisodeClearEffect.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Tweens.h"
#include "framework/popups/UILoadingBlocker.h"
#include "meta/room/UIEpisodeSlotItem.h"

float UIEpisodeClearEffect::ReturnSeconds(int n) {
    // For 10 items this gives 0.197 + 1.2 + 0.1 = 1.497 s.
    return 0.197f + 0.12f * static_cast<float>(n) + 0.1f;
}

float UIEpisodeClearEffect::EffectSeconds(int n) {
    return 1.25f + 0.3f + ReturnSeconds(n) + 0.15f + 2.33f;
}

void UIEpisodeClearEffect::RegisterAnimation() {
    // Makes repeated calls harmless: an already registered controller is kept.
    if (engine::AnimatorController::Find(ControllerName))
        return;
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = ControllerName;
    // The clip lengths 1.25 and 2.33 equal the waits that follow the two triggers in
    // CoEpisodeClearEffect.
    controller->AddClip("UIEpisodeCompleteA", 1.25f)
        .tracks.push_back(engine::AnimationTrack::Scale({0, 0, 1}, {1.2f, 1.2f, 1}, 0, 1.25f,
                                                        engine::AnimationEase::OutBack));
    controller->AddClip("UIEpisodeCompleteB", 2.33f)
        .tracks.push_back(engine::AnimationTrack::Scale({1.2f, 1.2f, 1}, {0, 0, 1}, 1.6f, 2.33f));
    engine::AnimatorController::Register(controller);
}

void UIEpisodeClearEffect::PlayEpisodeClearEffect(const SlotList& slotList,
                                                  std::function<void()> onCompleteAction) {
    onComplete = std::move(onCompleteAction);
    StartCoroutine(CoEpisodeClearEffect(slotList));
}

// The list is taken by value because the coroutine outlives the call, and a reference to the
// caller's list could dangle after the first wait.
engine::Routine UIEpisodeClearEffect::CoEpisodeClearEffect(SlotList slotList) {
    _playing = true;
    lobby->services.blocker().ShowLoadingBlocker(true);
    if (engine::Animator* animator = clearEffectAnimator.Get()) {
        animator->gameObject()->SetActive(true);
        animator->set_enabled(true);
        animator->SetTrigger("UIEpisodeCompleteA");
    }
    co_await engine::WaitForSeconds(1.25f);
    for (auto& ref : slotList)
        if (UIEpisodeSlotItem* item = ref.Get())
            item->SetForEpisodeClearEffectHide();
    transform()->set_localScale({2, 2, 2});
    co_await engine::WaitForSeconds(0.3f);
    StartCoroutine(CoSlotEffect(slotList));
    const float t = ReturnSeconds(static_cast<int>(slotList.size()));
    engine::Sequence zoom = engine::Tweens::CreateSequence();
    zoom.Append(engine::Tweens::Scale(transform(), 1.25f, 0.4f));
    // With 10 items the room goes from 2 to 1.25 in 0.4 s and then to 1 in the remaining 1.097 s.
    zoom.Append(engine::Tweens::Scale(transform(), 1.f, t - 0.4f));
    zoom.SetTarget(this);
    co_await engine::WaitForSeconds(t + 0.15f);
    if (engine::Animator* animator = clearEffectAnimator.Get())
        animator->SetTrigger("UIEpisodeCompleteB");
    co_await engine::WaitForSeconds(2.33f);
    if (engine::Animator* animator = clearEffectAnimator.Get())
        animator->gameObject()->SetActive(false);
    transform()->set_localScale({1, 1, 1});
    // The blocker is closed and _playing cleared before the completion runs, so the callback finds
    // the lobby usable and may start a new effect.
    lobby->services.blocker().CloseLoadingBlocker();
    _playing = false;
    if (onComplete) {
        auto done = std::move(onComplete);
        onComplete = nullptr;
        done();
    }
}

engine::Routine UIEpisodeClearEffect::CoSlotEffect(SlotList slotList) {
    co_await engine::WaitForSeconds(0.4f);
    for (auto& ref : slotList) {
        UIEpisodeSlotItem* item = ref.Get();
        // A destroyed item is passed over without its 0.12 s wait, so the later ones appear
        // sooner.
        if (!item)
            continue;
        item->SetForEpisodeClearEffectShow();
        engine::Sequence pop = engine::Tweens::CreateSequence();
        pop.Append(engine::Tweens::Scale(item->transform(), 1.1f, 0.12f));
        pop.Append(engine::Tweens::Scale(item->transform(), 1.f, 0.305f));
        pop.SetTarget(item);
        // Shorter than the 0.425 s pop, so neighbouring pops overlap. With 10 items the last one
        // appears at about 0.4 + 9 x 0.12 = 1.48 s, just before the zoom ends.
        co_await engine::WaitForSeconds(0.12f);
    }
}
