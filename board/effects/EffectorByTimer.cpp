/*
 * Plays a trigger and calls its completion action once, holding one timer and one action at a
 * time. Play starts the animator and leaves the rest to StartTimer, which settles the previous run
 * before it arms the new one. The timer and the animation event both finish through CallAndClear,
 * so whichever comes first uses the action up.
 */
#include "board/effects/EffectorByTimer.h"

#include <cmath>

#include "board/effects/Effector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reactive/Observable.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"

void EffectorByTimer::Awake() {
    if (!_animator)
        _animator = gameObject()->GetComponentInChildren<engine::Animator>(true);
    if (!triggerAndEndTimeDic.empty())
        BuildAnimationTime();
}

void EffectorByTimer::BuildAnimationTime() {
    _tableBuilt = true;
    if (!_animator)
        _animator = gameObject()->GetComponentInChildren<engine::Animator>(true);
    Effector::BuildRunTimes(_animator, triggerAndEndTimeDic, dicAnimationTime, _log, false);
}

void EffectorByTimer::Play(const std::string& triggerName, std::function<void()> onComplete) {
    if (_animator) {
        _animator->set_enabled(true);
        _animator->SetTrigger(triggerName);
    }
    StartTimer(triggerName, std::move(onComplete));
}

void EffectorByTimer::StartTimer(const std::string& triggerName, std::function<void()> onComplete) {
    if (!_tableBuilt)
        BuildAnimationTime();
    // The old timer is disposed first; left running, it would fire later and use up the new action
    // too early.
    _lastTimer.Dispose();
    _lastTimer = engine::Disposable();
    if (_onComplete)
        CallAndClear();
    _onComplete = std::move(onComplete);
    auto it = dicAnimationTime.find(triggerName);
    const float time = it == dicAnimationTime.end() ? 0.0f : it->second;
    _lastTimer = engine::Observable::Timer(time).Subscribe([this] {
        // The handle is emptied before the action runs, because the action may call Play: emptying
        // it afterwards would drop the handle of the new timer.
        _lastTimer = engine::Disposable();
        CallAndClear();
    });
    _lastTimer.AddTo(this);
}

void EffectorByTimer::CallAndClear() {
    // Moving the action out before the call lets it start another Play without being called a
    // second time or wiping the action that Play sets.
    std::function<void()> listener = std::move(_onComplete);
    _onComplete = nullptr;
    if (listener)
        listener();
}

void EffectorByTimer::Stop() {
    if (_animator)
        _animator->set_enabled(false);
}

void EffectorByTimer::OnEffectComplete(const std::string& triggerName) {
    // The timer keeps running, but when it fires it finds the action already used and calls
    // nothing.
    CallAndClear();
}

void EffectorByTimer::AddChild(engine::Transform* child) {
    if (!child)
        return;
    child->SetParent(childContainer ? childContainer : &gameObject()->transform(), false);
}
