/*
 * Plays queued jumps as a chain. Do fills the queue and starts it; NextStep takes one entry, and
 * the end of that jump calls NextStep again until the queue is empty and the completion callback
 * runs.
 */
#include "framework/effects/IconJumpTween.h"

#include "engine/reactive/Observable.h"
#include "engine/render/Tweens.h"

namespace {
// A list shorter than the destinations gives 0 for the jumps it lacks.
float At(const std::vector<float>& list, size_t i) {
    return i < list.size() ? list[i] : 0.f;
}
}  // namespace

void IconJumpTween::Do(Callback stepCallback, Callback completeCallback) {
    for (size_t i = 0; i < DestTransforms.size(); ++i)
        queue.push_back({DestTransforms[i], At(Delays, i), At(jumpPowers, i), At(Durations, i)});
    OnStepCallBack = std::move(stepCallback);
    OnCompleteCallBack = std::move(completeCallback);
    NextStep();
}

void IconJumpTween::NextStep() {
    if (queue.empty()) {
        if (OnCompleteCallBack)
            OnCompleteCallBack(this);
        return;
    }
    // Copied, because pop_front would leave a reference dangling.
    IconJumpTweenData jump = queue.front();
    queue.pop_front();
    engine::GameObject* dest = jump.destTransform.Get();
    // A destination that is gone makes the object jump on the spot, so the chain and its callbacks
    // still go on.
    engine::Vector3 target = dest ? dest->transform().position() : transform()->position();
    engine::GameObject* self = gameObject();
    // Shows an object hidden until now just as its jump begins, since both use the same delay.
    engine::Observable::Timer(jump.delay).Subscribe([self] { self->SetActive(true); }).AddTo(self);
    engine::Tweens::Jump(transform(), target, jump.jumpPower, 1, jump.duration, false)
        .SetEase(engine::Ease::Linear)
        .SetDelay(jump.delay)
        .OnComplete([this] {
            if (OnStepCallBack)
                OnStepCallBack(this);
            NextStep();
        });
}
