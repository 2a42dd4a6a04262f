#pragma once
// The last turn step, TURNCOMPLETE: marks the turn as complete so that the player may touch the
// board again, tells its listeners ("TuncComplete"), restarts the idle hint, shows the
// five-moves-left alert once, fires start boosters still waiting after a turn the player made,
// and keeps the number of bring-down items that may still be created.
#include <cstdint>
#include <string>

#include "board/turn/IController.h"
#include "board/turn/IFlowController.h"
#include "engine/core/Disposable.h"
#include "framework/events/EventDispatcher.h"

class AutoTestInputController;
class HintController;

class TurnCompleteController : public EventDispatcher, public IController, public IFlowController {
public:
    static inline const std::string TURN_COMPLETE_EVENT = "TuncComplete";
    // The turn of this board scene: complete (touches are taken), started by the player's swap,
    // and the bring-down items that may still be made.
    bool IS_TURN_COMPLETE = false;
    bool IsUserInputForMatching = false;
    int32_t LEFT_FLAMINGO_COUNT = 0;

    // The turn-complete step of the running board scene, or null without one.
    static TurnCompleteController* Current();

    HintController* hintController = nullptr;
    // The automatic player of a test run, when there is one; nothing here reads it.
    AutoTestInputController* autoTestInputController = nullptr;
    engine::GameObject* FX_5moveLeft = nullptr;

    LOGIC_SEQUENCE logicSequence() const override { return LOGIC_SEQUENCE::TURNCOMPLETE; }
    void Init() override {}
    void LevelStart() override;
    void LevelFinish() override { IS_TURN_COMPLETE = false; }
    void execute(const ObserverData& data) override;

    bool didAlert5move() const { return _didAlert5move; }

private:
    void RecountFlamingo();
    void Alert5Move();

    int32_t _bringDownMaxCount = 0;
    bool _didAlert5move = false;
};
