/*
 * Plays a scenario's steps in list order in a coroutine. StartTutorial stores the blocker and the
 * end callback and starts the run; RunSteps sets a step up, waits frame by frame until Signal has
 * raised the count, uses up one signal and goes on. After the last step it calls EndTutorial, and
 * it is up to the derived class to call `_onEnd` there.
 */
#include "meta/tutorial/TutorialSenarioBase.h"

#include "data/defines/DefineValues.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/services/TLog.h"

void TutorialSenarioBase::StartTutorial(engine::GameObject* blocker, std::function<void()> onEnd) {
    circleBlocker = blocker;
    _onEnd = std::move(onEnd);
    // Signals left from an earlier run would end the first steps of this one without the player
    // doing anything.
    _pendingSignals = 0;
    StartCoroutine(RunSteps());
}

void TutorialSenarioBase::Signal() {
    // RunSteps goes by the count; the flag only mirrors whether it is above zero. Two signals in
    // one frame make 2 and end two steps.
    ++_pendingSignals;
    IsAbleToMoveNext = true;
}

engine::Routine TutorialSenarioBase::RunSteps() {
    for (size_t i = 0; i < tutorialStepList.size(); ++i) {
        TutorialStepInfo* step = tutorialStepList[i].Get();
        // A destroyed step is passed over without using up a signal.
        if (!step)
            continue;
        _currentStep = static_cast<int32_t>(i);
        IsAbleToMoveNext = _pendingSignals > 0;
        step->gameObject()->SetActive(true);
        // The lift is relative, so the canvases keep their order among themselves: 0 and 1 become
        // 50 and 51, both above the manager's blocker at 30.
        for (auto& canvas : step->showingObjects)
            if (engine::Canvas* c = canvas.Get())
                c->sortingOrder += 50;
        SetBlocker(*step);
        SetSpeaker(*step);
        ShowFingers(*step);
        SetTargetDepth(*step);
        // Runs when circle, fingers and depth are already in place. An action that signals ends
        // the step without a wait, as the count is then above zero.
        if (step->onCustomAction)
            step->onCustomAction();
        while (_pendingSignals == 0) {
            co_await engine::NextFrame();
            // The circle keeps framing a target that slides (the start button coming back in).
            if (TutorialStepInfo* running = tutorialStepList[i].Get(); running && running->circleTarget.Get())
                SetBlocker(*running);
        }
        --_pendingSignals;
        IsAbleToMoveNext = _pendingSignals > 0;
        if (TutorialStepInfo* done = tutorialStepList[i].Get())
            done->gameObject()->SetActive(false);
        // One step a frame: a latched signal ends the next step in the next frame.
        co_await engine::NextFrame();
    }
    _currentStep = -1;
    EndTutorial();
}

void TutorialSenarioBase::SetBlocker(TutorialStepInfo& step) {
    engine::GameObject* circle = circleBlocker.Get();
    if (!circle)
        return;
    // Without a circle the whole blocker object goes off, so it neither dims nor catches taps
    // during this step, although the manager turned it on at the start.
    if (!step.blockInfo || !step.blockInfo->showTargetCircle) {
        circle->SetActive(false);
        return;
    }
    circle->SetActive(true);
    if (auto* image = circle->GetComponent<engine::Image>())
        image->raycastTarget = step.blockInfo->blockingEnable;
    const float s = static_cast<float>(step.blockInfo->scale);
    circle->transform().set_localScale({s, s, s});
    // Also the fallback when the step's target has been destroyed.
    engine::Vector2 at = step.blockInfo->pos;
    if (engine::GameObject* target = step.circleTarget.Get()) {
        const engine::Vector3 p = target->transform().position();
        at = {p.x, p.y};
    }
    circle->transform().set_position({at.x, at.y, 0});
}

void TutorialSenarioBase::SetSpeaker(TutorialStepInfo& step) {
    if (step.speakerInfo)
        VexaFramework::TLog("TutorialSenarioBase", true).LogError("아직 준비 안됨");
}

void TutorialSenarioBase::ShowFingers(TutorialStepInfo& step) {
    if (step.prefFinger.empty() || step.fingerTargets.empty())
        return;
    const float f = DefineValues::CanvasScaleFactor();
    for (auto& target : step.fingerTargets) {
        engine::GameObject* t = target.Get();
        if (!t)
            continue;
        // The step's object is the parent, so the fingers vanish with it when RunSteps switches
        // the step off.
        engine::GameObject* finger =
            engine::World::Current().Instantiate(step.prefFinger, &step.gameObject()->transform());
        if (!finger)
            continue;
        step.createdObjects.emplace_back(finger);
        // The offset is added as it is, while the finger's size is multiplied by the canvas
        // factor. A step must therefore scale fingerPos itself, as the first-slot scenario does
        // with 300 * f.
        finger->transform().set_position(t->transform().position() + step.fingerPos);
        finger->transform().set_localScale(finger->transform().localScale() * f);
    }
}

// Works on the finger targets even when the step shows no finger; a target without a canvas is
// left as it is.
void TutorialSenarioBase::SetTargetDepth(TutorialStepInfo& step) {
    if (step.TargetDepth == TutorialStepInfo::KeepDepth)
        return;
    for (auto& target : step.fingerTargets)
        if (engine::GameObject* t = target.Get())
            if (auto* canvas = t->GetComponent<engine::Canvas>()) {
                canvas->overrideSorting = true;
                canvas->sortingOrder = step.TargetDepth;
            }
}
