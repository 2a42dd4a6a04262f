#pragma once
// Start boosters on the board, as the turn sees them: boosters still waiting to be placed fire
// after a turn the player made. Until the boosters come with level play none is ever waiting.
#include <string>

#include "engine/Component.h"
#include "level/IController.h"

class StartItemController : public engine::Component, public IController {
public:
    static inline const std::string START_ITEM_COMPLETE = "startItemComplete";

    void Init() override {}
    void LevelStart() override {}
    void LevelFinish() override {}
    // With boosters waiting: places them; with none it does nothing.
    void RunRemainBoostersOnTurnComplete() {}
    bool HasWaitingBoosters() const { return false; }
};
