#pragma once
// The component on an animated effect template. It knows, for each animation trigger of the
// effect, how long the effect runs, and calls one completion listener when that time is over; the
// caller then gives the effect back to the EffectFactory.
//
//   EffectFactory* effects = context->effects();
//   Transform* fx = effects->GetEffectByName("FX_Block_T");
//   auto* effector = fx->gameObject()->GetComponent<Effector>();
//   effector->AddOnCompleteListener([effects, fx] { effects->ReturnEffect(fx->gameObject()); });
//   effector->Play("Block_TAction_b3");
//
// Run times: `triggerAndEndTimeDic` (template data) gives each trigger an end time, infinity
// meaning "to the end of its clip"; the clip of a trigger is the animator's first clip named
// "FX_" + trigger, and a time longer than the clip is cut to the clip. The resolved times are kept
// in `DicClipsPlayTime` for the object's whole life (pooled copies keep theirs).
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/IPoolable.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "framework/services/TLog.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

class Effector : public engine::Component, public engine::IPoolable {
public:
    static constexpr float TO_CLIP_END = std::numeric_limits<float>::infinity();

    float duration = 0;  // seconds of Play() without a trigger
    std::map<std::string, float> triggerAndEndTimeDic;
    std::unordered_map<std::string, float> DicClipsPlayTime;
    engine::Animator* _animator = nullptr;
    std::string currentTrigger;
    std::string _triggerName;
    float _delay = 0;
    // The single completion listener. It is not cleared when it is called: the caller clears or
    // replaces it in its listener before it gives the effect back.
    std::function<void()> onComplete;
    engine::Transform* childContainer = nullptr;

    void AddOnCompleteListener(std::function<void()> listener) { onComplete = std::move(listener); }
    void RemoveListener() { onComplete = nullptr; }

    // `duration` seconds later the listener is called; the timer belongs to this component.
    void Play();
    // Starts the trigger on the animator; its run time later the listener is called. The timer
    // belongs to the effect object, so a copy given back to its pool before that never calls it.
    void Play(const std::string& triggerName);
    // Waits `delay` seconds (a routine of this component), then plays the trigger.
    void Play(const std::string& triggerName, float delay);
    void Stop();
    // For animation events: calls the listener.
    void OnEffectComplete(const std::string& triggerName);
    void AddChild(engine::Transform* child);
    void OnToPool() {}

    // Builds `DicClipsPlayTime` from the template's end times and the animator's clips. A trigger
    // with no clip "FX_" + trigger is a content fault: logged, and std::invalid_argument thrown.
    // Without an animator the finite end times are taken as they are.
    void BuildClipsPlayTime();
    // The rule both effect players share: each trigger of `endTimes` gets its clip's length, or the
    // end time when that is shorter; without an animator controller the finite end times stand.
    // A trigger with no clip is logged, then thrown as std::invalid_argument when
    // `missingClipThrows`, else left out of `out`.
    static void BuildRunTimes(engine::Animator* animator, const std::map<std::string, float>& endTimes,
                              std::unordered_map<std::string, float>& out, VexaFramework::TLog& log,
                              bool missingClipThrows);
    // The run time of a trigger, or a negative value when the table has none.
    float PlayTimeOf(const std::string& triggerName) const;

    void Awake() override;
    // A copy going back to its pool forgets its listener, so that its next user never reaches the
    // listener of the previous one.
    void OnDespawned() override { onComplete = nullptr; }

private:
    void CallListener();
    engine::Routine PlayDelayed();

    bool _tableBuilt = false;
    VexaFramework::TLog _log{"Effector"};
};
