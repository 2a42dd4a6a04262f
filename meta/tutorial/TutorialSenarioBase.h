#pragma once
// A lobby tutorial scenario: an ordered list of steps, each shown in turn and ended by one advance
// signal (`TutorialManager::MoveNextStep`). Signals are latched: one that arrives before its step
// has begun, or a second one in the same frame, is kept for the step that comes next, so that no
// signal is lost and the tutorial never waits for one that has already come.
#include <cstdint>
#include <functional>
#include <vector>

#include "data/defines/TutorialCodes.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "meta/tutorial/TutorialStepInfo.h"

namespace engine {
class GameObject;
}

class TutorialSenarioBase : public engine::Component {
public:
    // Builds the step list (the base makes it empty).
    virtual void BuildSteps() { tutorialStepList.clear(); }
    virtual void StartTutorial(engine::GameObject* blocker, std::function<void()> onEnd);
    virtual void EndTutorial() = 0;
    virtual bool CheckAvailibility() = 0;

    // One advance signal for the running scenario.
    void Signal();
    int32_t pendingSignals() const { return _pendingSignals; }
    // The step shown now (-1 before the first and after the last).
    int32_t currentStep() const { return _currentStep; }

    Enum_TutorialCode code = Enum_TutorialCode::None;
    engine::WeakRef<engine::GameObject> circleBlocker;
    std::vector<engine::WeakRef<TutorialStepInfo>> tutorialStepList;
    bool IsAbleToMoveNext = false;

protected:
    engine::Routine RunSteps();
    void SetBlocker(TutorialStepInfo& step);
    void SetSpeaker(TutorialStepInfo& step);
    void ShowFingers(TutorialStepInfo& step);
    void SetTargetDepth(TutorialStepInfo& step);

    std::function<void()> _onEnd;
    int32_t _pendingSignals = 0;
    int32_t _currentStep = -1;
};
