/*
 * Sets up the five steps of the first-slot scenario, which the base class then plays, and reports
 * the start and end to analytics. BuildSteps copies the target lists into the steps, so they
 * should be filled before it runs. After the last step EndTutorial hands control back through the
 * stored callback.
 */
#include "meta/tutorial/Tutorial_FirstSlot.h"

#include "data/DataManager.h"
#include "data/defines/DefineValues.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "framework/services/TLog.h"
#include "meta/lobby/UILobbyStartButton.h"
#include "net/NetworkMessageFunctions.h"
#include "services/AppEventManager.h"

namespace {
constexpr int32_t kFirstEpisodeCode = 10011;
}

void Tutorial_FirstSlot::BuildSteps() {
    bool built = !tutorialStepList.empty();
    // One destroyed step is enough to rebuild the whole list, and an empty list counts as not
    // built.
    for (auto& step : tutorialStepList) built = built && step.Get();
    if (built)
        return;
    tutorialStepList.clear();
    const float f = DefineValues::CanvasScaleFactor();
    const engine::Vector2 centre = engine::Input::screenSize() * 0.5f;
    // The order of the add calls is the order of play. Steps start switched off, since RunSteps
    // turns them on one at a time.
    auto add = [this](int n) {
        engine::GameObject* object = engine::GameObject::Create("Step" + std::to_string(n), gameObject());
        auto* step = object->AddComponent<TutorialStepInfo>();
        object->SetActive(false);
        tutorialStepList.emplace_back(step);
        return step;
    };
    TutorialStepInfo* step1 = add(1);
    // The circle lets taps through, so the slot below stays usable. The offset follows the canvas
    // factor: at 2 it is {-56, -340} from the centre, used only when there is no live target.
    step1->blockInfo = TutorialBlockerInfo{true, false, centre + engine::Vector2{-28 * f, -170 * f}, 1};
    if (!step1Targets.empty())
        step1->circleTarget = step1Targets[0];
    // Has no circle, finger or action: SetBlocker hides the blocker and the step just waits for
    // its signal.
    add(2);
    TutorialStepInfo* step3 = add(3);
    step3->prefFinger = prefStartButtonFinger;
    step3->fingerTargets = step3Targets;
    step3->fingerPos = {0, 300 * f, 0};
    TutorialStepInfo* step4 = add(4);
    step4->onCustomAction = [] {
        AppEventManager::AppEvent_INITIAL_LAUNCH_FUNNEL("07. Second Cutscene Started");
    };
    TutorialStepInfo* step5 = add(5);
    // A snapshot of the button's place at build time, or the screen centre without a button.
    engine::Vector2 startAt = centre;
    if (!step4Targets.empty())
        if (engine::GameObject* start = step4Targets[0].Get()) {
            const engine::Vector3 p = start->transform().position();
            startAt = {p.x, p.y};
        }
    step5->blockInfo = TutorialBlockerInfo{true, true, startAt, 1};
    // The start button may still be sliding back in when the step was built.
    if (!step4Targets.empty())
        step5->circleTarget = step4Targets[0];
    // No finger template is set, so ShowFingers draws nothing; the targets are listed for
    // SetTargetDepth. This step's circle catches taps at order 30, and 31 lifts the start button's
    // canvas above it.
    step5->fingerTargets = step4Targets;
    step5->TargetDepth = 31;
    // The step stores the action, so it holds the scenario weakly. The button list is read when
    // the step begins, not copied now.
    engine::WeakRef<Tutorial_FirstSlot> self(this);
    step5->onCustomAction = [self] {
        if (Tutorial_FirstSlot* scenario = self.Get())
            for (auto& target : scenario->step4Targets)
                if (engine::GameObject* t = target.Get())
                    if (auto* button = t->GetComponent<UILobbyStartButton>())
                        button->ShowStartButtonArrow();
        AppEventManager::AppEvent_INITIAL_LAUNCH_FUNNEL("08. Second Cutscene Ended");
    };
}

void Tutorial_FirstSlot::StartTutorial(engine::GameObject* blocker, std::function<void()> onEnd) {
    VexaFramework::TLog("Tutorial_FirstSlot", true).Log("Tutorial_FirstSlot 시작");
    AppEventManager::AppEvent_INITIAL_LAUNCH_FUNNEL("06. Lobby Tutorial Started");
    // Sent at the start too; the manager calls the same function at the end. `code` must be set by
    // then, which CreateTutorial does.
    VexaFramework::Network::NetworkMessageFunctions::Net_TutorialFinish(code);
    TutorialSenarioBase::StartTutorial(blocker, std::move(onEnd));
}

void Tutorial_FirstSlot::EndTutorial() {
    AppEventManager::AppEvent_INITIAL_LAUNCH_FUNNEL("09. Lobby Tutorial Ended");
    if (_onEnd) {
        // Called through a copy, so the running callback stays intact if `_onEnd` is assigned anew
        // meanwhile.
        std::function<void()> end = _onEnd;
        end();
    }
}

bool Tutorial_FirstSlot::CheckAvailibility() {
    EpisodeProgressContainer& career = DataManager::EpisodeProgress();
    const EpisodeProgressInfo* current = career.GetEpisodeInfo(career.currentEpisodeCode);
    // A current episode without a progress record counts as not available.
    return career.currentEpisodeCode == kFirstEpisodeCode && current && !current->isProloguePlayed;
}
