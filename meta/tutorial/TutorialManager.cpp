/*
 * Builds the tutorial objects under the lobby, registers a scenario under its code and drives it
 * from start to end. CreateTutorial has to run before TutorialStart or CheckAvailibility can find
 * a scenario, and `lobby` has to be set before a start, because the back key is reached through
 * it. When the steps are over, the scenario's end callback leads to SetEndTutorial, which lifts
 * the blocking before it calls the caller back.
 */
#include "meta/tutorial/TutorialManager.h"

#include <string>

#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/BackButtonHandler.h"
#include "framework/popups/PopupLayout.h"
#include "framework/services/TLog.h"
#include "meta/lobby/LobbyPlaceholderArt.h"
#include "meta/tutorial/Tutorial_FirstSlot.h"
#include "net/NetworkMessageFunctions.h"

namespace {
// A canvas has to sort above this to show over the blocker, as the first-slot scenario's target
// depth of 31 does.
constexpr int kBlockerSortingOrder = 30;

std::string CodeName(Enum_TutorialCode code) {
    switch (code) {
        case Enum_TutorialCode::FirstSlot:
            return "FirstSlot";
        case Enum_TutorialCode::None:
            return "None";
    }
    // Reached by a value without a case, such as one cast from a number, so that the log still
    // shows which code it was.
    return std::to_string(static_cast<int32_t>(code));
}

VexaFramework::TLog Log() {
    return VexaFramework::TLog("TutorialManager", true);
}
}  // namespace

TutorialManager* TutorialManager::Build(engine::GameObject& parent) {
    LobbyPlaceholderArt::Register();
    engine::GameObject* root = engine::GameObject::Create("TutorialManager", &parent);
    engine::RectTransform::Ensure(root)->SetAnchors({0, 0}, {1, 1});
    auto* manager = root->AddComponent<TutorialManager>();
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = kBlockerSortingOrder;
    engine::Image* circle = VexaFramework::Popup::BuildImage(*root, "TutorialBlocker", "ui_tutorial_circle",
                                                             {0, 0}, {4000, 4000}, {0, 0, 0, 0.55f});
    circle->gameObject()->SetActive(false);
    manager->blocker = circle->gameObject();
    engine::GameObject* scenario = engine::GameObject::Create("Tutorial_FirstSlot", root);
    manager->first_step = scenario->AddComponent<Tutorial_FirstSlot>();
    // The scenario's object stays off until CreateTutorial has its targets and turns it on.
    scenario->SetActive(false);
    // Build can run again for another lobby, so the template is registered only if it is not there
    // yet.
    if (!engine::World::HasTemplate("TutorialFinger"))
        engine::World::RegisterTemplate("TutorialFinger", [](engine::GameObject& finger) {
            engine::RectTransform::Ensure(&finger)->set_sizeDelta({120, 160});
            auto* image = finger.AddComponent<engine::Image>();
            image->sprite = "ui_tutorial_finger";
            // The finger lies over its target; as a raycast target it could take the tap meant for
            // what is below.
            image->raycastTarget = false;
        });
    return manager;
}

TutorialManager* TutorialManager::Instance() {
    LobbyContext* lobby = LobbyContext::Current();
    return lobby ? lobby->tutorial.Get() : nullptr;
}

void TutorialManager::CreateTutorial(Enum_TutorialCode code,
                                     const std::vector<engine::GameObject*>& targets) {
    // A code that already has an entry keeps it: a repeated call changes neither the targets nor
    // the steps.
    if (code != Enum_TutorialCode::FirstSlot || dicTutorialInfo.count(code))
        return;
    Tutorial_FirstSlot* scenario = first_step.Get();
    if (!scenario)
        return;
    // The tagged object is what the first step's circle frames.
    scenario->step1Targets.clear();
    for (engine::GameObject* target : targets)
        if (target)
            scenario->step1Targets.emplace_back(target);
    Log().Log(
        "원래는 prefab 걸어두고 인스턴스를 여기서 생성해야 한다. ASO ver 에선 그냥 하나 만들어두고 간다.");
    scenario->gameObject()->SetActive(true);
    // BuildSteps copies the first target into step 1's circle, so the targets must be filled in
    // before this call.
    scenario->BuildSteps();
    scenario->code = code;
    dicTutorialInfo[code] = scenario;
}

// The code must still be open for this user and a live scenario must be registered for it. Either
// failure is logged and returns false before the blocker or the back key is touched.
bool TutorialManager::TutorialStart(Enum_TutorialCode code, std::function<void()> onEnd) {
    onEndCallBack = std::move(onEnd);
    if (!TutorialAvailibilityCheck(code)) {
        Log().LogError("이미 진행 했는데 왜 다시 들어왔지?? : " + CodeName(code));
        return false;
    }
    auto found = dicTutorialInfo.find(code);
    TutorialSenarioBase* scenario = found != dicTutorialInfo.end() ? found->second.Get() : nullptr;
    if (!scenario) {
        Log().LogError("Tutorial set is not exist " + CodeName(code));
        return false;
    }
    Log().Log("Start tutorial : " + CodeName(code));
    // Comes before the scenario's start because the first step may hide the blocker again in
    // SetBlocker; switching it on afterwards would undo that.
    SetStartTutorial();
    currentTutorial = scenario;
    // The scenario keeps this callback, so a weak reference makes a late end harmless once the
    // manager is gone.
    engine::WeakRef<TutorialManager> self(this);
    scenario->StartTutorial(blocker.Get(), [self] {
        if (TutorialManager* manager = self.Get())
            manager->SetEndTutorial();
    });
    return true;
}

bool TutorialManager::TutorialAvailibilityCheck(Enum_TutorialCode code) const {
    return DataManager::UserInfo().TutorialAvailibilityCheck(code);
}

// Asks the scenario for its own start conditions, whereas TutorialAvailibilityCheck asks the
// user's record. TutorialStart consults only the latter.
bool TutorialManager::CheckAvailibility(Enum_TutorialCode code) {
    auto found = dicTutorialInfo.find(code);
    if (found == dicTutorialInfo.end() || !found->second.Get()) {
        Log().LogError("Tutorial set is not exist " + CodeName(code));
        return false;
    }
    return found->second->CheckAvailibility();
}

// A signal for another code, or one sent while no scenario is current, is dropped and not latched.
bool TutorialManager::MoveNextStep(Enum_TutorialCode code) {
    TutorialSenarioBase* scenario = currentTutorial.Get();
    if (!scenario || scenario->code != code)
        return false;
    scenario->Signal();
    return true;
}

void TutorialManager::SetStartTutorial() {
    isTutorialInProgress = true;
    if (engine::GameObject* b = blocker.Get())
        b->SetActive(true);
    lobby->services.backKey().bBlockButton = true;
}

void TutorialManager::SetEndTutorial() {
    TutorialSenarioBase* scenario = currentTutorial.Get();
    // Read before currentTutorial is reset below, since both the user's record and the server
    // message need the code.
    const Enum_TutorialCode code = scenario ? scenario->code : Enum_TutorialCode::None;
    DataManager::UserInfo().UpdateTutorialProgress(code);
    isTutorialInProgress = false;
    if (engine::GameObject* b = blocker.Get())
        b->SetActive(false);
    lobby->services.backKey().bBlockButton = false;
    VexaFramework::Network::NetworkMessageFunctions::Net_TutorialFinish(code);
    currentTutorial.Reset();
    if (onEndCallBack) {
        // Moved out and cleared before the call, so that a callback which starts another tutorial
        // can store a new end callback without it being wiped here.
        std::function<void()> end = std::move(onEndCallBack);
        onEndCallBack = nullptr;
        end();
    }
}
