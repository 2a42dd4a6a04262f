#pragma once
// A variant of Effector whose completion always comes from its own timer: each Play takes the
// completion action with it. A second Play before the first has ended calls the first action at
// once (its effect is cut short) and then waits for the second one only.
#include <functional>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Disposable.h"
#include "framework/services/TLog.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

class EffectorByTimer : public engine::Component {
public:
    std::map<std::string, float> triggerAndEndTimeDic;  // as Effector's; infinity: to the clip end
    std::unordered_map<std::string, float> dicAnimationTime;
    engine::Transform* childContainer = nullptr;
    engine::Animator* _animator = nullptr;
    std::function<void()> _onComplete;

    void Play(const std::string& triggerName, std::function<void()> onComplete);
    void StartTimer(const std::string& triggerName, std::function<void()> onComplete);
    void Stop();
    // For animation events: calls the listener once and clears it.
    void OnEffectComplete(const std::string& triggerName);
    void AddChild(engine::Transform* child);
    void OnToPool() {}

    // Fills `dicAnimationTime` by Effector's rule. A trigger without a clip is logged and left out
    // of the table; playing it then completes in the next frame.
    void BuildAnimationTime();

    void Awake() override;

private:
    void CallAndClear();

    engine::Disposable _lastTimer;
    bool _tableBuilt = false;
    VexaFramework::TLog _log{"EffectorByTimer"};
};
