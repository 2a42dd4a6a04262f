#pragma once
// The first-slot tutorial: five steps that walk a new player through placing the first decoration
// item (tap the slot, drop the item, confirm it, the room offers the next slots) and starting the
// first level from the start button.
#include <string>
#include <vector>

#include "meta/tutorial/TutorialSenarioBase.h"

class Tutorial_FirstSlot : public TutorialSenarioBase {
public:
    // Builds "Step1" ... "Step5" once (again only after they are gone).
    void BuildSteps() override;
    void StartTutorial(engine::GameObject* blocker, std::function<void()> onEnd) override;
    void EndTutorial() override;
    // The current career episode is the first one and its prologue is still to be played.
    bool CheckAvailibility() override;

    // The slot the player is shown first (step 1's circle), the control the player confirms the
    // item with (step 3's finger) and the start button (step 5).
    std::vector<engine::WeakRef<engine::GameObject>> step1Targets;
    std::vector<engine::WeakRef<engine::GameObject>> step3Targets;
    std::string prefStartButtonFinger = "TutorialFinger";
    std::vector<engine::WeakRef<engine::GameObject>> step4Targets;
    std::function<void()> onTutorialEnd;
};
