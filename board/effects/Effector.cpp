/*
 * Turns a trigger name into an animation start and a timed completion call. The run-time table is
 * built in Awake when the template data is already there, or else by the first triggered Play.
 * Play looks the trigger up and starts a timer; the timer and the animation events both end in
 * CallListener.
 */
#include "board/effects/Effector.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reactive/Observable.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"

void Effector::Awake() {
    if (!_animator)
        _animator = gameObject()->GetComponentInChildren<engine::Animator>(true);
    // With no end times yet the build waits, so data filled in after waking is still picked up by
    // the first triggered Play.
    if (!triggerAndEndTimeDic.empty())
        BuildClipsPlayTime();
}

void Effector::BuildClipsPlayTime() {
    // Set before the build, so a build that throws is not tried again by the next Play; triggers
    // it did not reach then run for `duration`.
    _tableBuilt = true;
    if (!_animator)
        _animator = gameObject()->GetComponentInChildren<engine::Animator>(true);
    BuildRunTimes(_animator, triggerAndEndTimeDic, DicClipsPlayTime, _log, true);
}

void Effector::BuildRunTimes(engine::Animator* animator, const std::map<std::string, float>& endTimes,
                             std::unordered_map<std::string, float>& out, VexaFramework::TLog& log,
                             bool missingClipThrows) {
    const engine::AnimatorController* controller = animator ? animator->controller() : nullptr;
    for (const auto& [trigger, endTime] : endTimes) {
        // An entry that is already there wins, so building again does not overwrite it.
        if (out.count(trigger))
            continue;
        // An infinite end time has no clip to take its length from here, so it gets no entry and
        // PlayTimeOf gives -1 for it.
        if (!controller) {
            // Placeholder art has no clips: the template's own times stand.
            if (std::isfinite(endTime))
                out[trigger] = endTime;
            continue;
        }
        // The clip's name is made once per trigger, not once per clip compared.
        const std::string clipName = "FX_" + trigger;
        const engine::AnimationClip* clip = nullptr;
        for (const engine::AnimationClip& c : controller->clips)
            if (c.name == clipName) {
                clip = &c;
                break;
            }
        if (!clip) {
            log.LogError("It's not match trigger of Animation name in Effector Class");
            if (missingClipThrows)
                throw std::invalid_argument("there is no clip");
            continue;
        }
        // For a clip of 0.8 seconds, an end time of 0.5 gives 0.5, while 1.2 or infinity gives
        // 0.8.
        out[trigger] = (std::isinf(endTime) || endTime > clip->length) ? clip->length : endTime;
    }
}

float Effector::PlayTimeOf(const std::string& triggerName) const {
    auto it = DicClipsPlayTime.find(triggerName);
    return it == DicClipsPlayTime.end() ? -1.0f : it->second;
}

void Effector::CallListener() {
    // A copy, so that a listener that replaces or clears the listener does not end itself.
    if (std::function<void()> listener = onComplete)
        listener();
}

void Effector::Play() {
    engine::Observable::Timer(duration).Subscribe([this] { CallListener(); }).AddTo(this);
}

void Effector::Play(const std::string& triggerName) {
    if (!_tableBuilt)
        BuildClipsPlayTime();
    currentTrigger = triggerName;
    if (_animator) {
        // Stop leaves the animator disabled, so it has to be enabled again for the trigger to
        // show.
        _animator->set_enabled(true);
        _animator->SetTrigger(triggerName);
    }
    float time = PlayTimeOf(triggerName);
    // Zero counts as a real run time; a negative value means that the table has no entry.
    if (time < 0) {
        // Callers only play the template's own triggers; a stray one still completes, so that no
        // caller waits for ever on a lock it holds.
        _log.LogError("Effector: no play time for the trigger " + triggerName + " of " +
                      gameObject()->name());
        time = duration;
    }
    engine::Observable::Timer(time).Subscribe([this] { CallListener(); }).AddTo(gameObject());
}

void Effector::Play(const std::string& triggerName, float delay) {
    // PlayDelayed takes no arguments and reads the trigger from this member after the wait, so the
    // name held at that moment is the one played.
    _triggerName = triggerName;
    _delay = delay;
    StartCoroutine(PlayDelayed());
}

engine::Routine Effector::PlayDelayed() {
    co_await engine::WaitForSeconds(_delay);
    Play(_triggerName);
}

// Halts the animation only: a completion timer that is already running still calls the listener.
void Effector::Stop() {
    if (_animator)
        _animator->set_enabled(false);
}

// The trigger name is not compared with `currentTrigger`, so an event from a different trigger
// completes the effect too.
void Effector::OnEffectComplete(const std::string& triggerName) {
    CallListener();
}

void Effector::AddChild(engine::Transform* child) {
    if (!child)
        return;
    child->SetParent(childContainer ? childContainer : &gameObject()->transform(), false);
}
