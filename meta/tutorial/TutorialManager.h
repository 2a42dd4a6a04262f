#pragma once
// The lobby tutorial (the in-level one is Ingame::TutorialManager): keeps the scenarios by code,
// starts one (the blocker shows and the back key is blocked while it runs), passes the advance
// signals of the lobby to the running scenario, and at its end records the tutorial as done,
// tells the server and calls the caller's end callback.
#include <functional>
#include <map>
#include <vector>

#include "data/defines/TutorialCodes.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "meta/lobby/LobbyContext.h"

namespace engine {
class GameObject;
}
class TutorialSenarioBase;
class Tutorial_FirstSlot;

class TutorialManager : public engine::Component {
public:
    // Builds the manager with its blocker and the first-slot scenario under `parent`.
    static TutorialManager* Build(engine::GameObject& parent);
    // The manager of the current scene, or null outside the lobby.
    static TutorialManager* Instance();

    void CreateTutorial(Enum_TutorialCode code, const std::vector<engine::GameObject*>& targets = {});
    bool TutorialStart(Enum_TutorialCode code, std::function<void()> onEnd);
    bool TutorialAvailibilityCheck(Enum_TutorialCode code) const;
    bool CheckAvailibility(Enum_TutorialCode code);
    // The advance signal: true when a scenario of that code is running (it takes the signal).
    bool MoveNextStep(Enum_TutorialCode code);
    bool IsTutorialInProgress() const { return isTutorialInProgress; }

    engine::WeakRef<engine::GameObject> blocker;
    std::map<Enum_TutorialCode, engine::WeakRef<TutorialSenarioBase>> dicTutorialInfo;
    engine::WeakRef<Tutorial_FirstSlot> first_step;
    bool isTutorialInProgress = false;
    engine::WeakRef<TutorialSenarioBase> currentTutorial;
    std::function<void()> onEndCallBack;

    // The lobby this object is part of, handed in by whoever sets it up.
    LobbyContextRef lobby;

private:
    void SetStartTutorial();
    void SetEndTutorial();
};
