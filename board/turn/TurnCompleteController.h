#pragma once
// The last turn step, TURNCOMPLETE: marks the turn as complete so that the player may touch the
// board again, tells its listeners ("TuncComplete"), restarts the idle hint, shows the
// five-moves-left alert once, fires start boosters still waiting after a turn the player made,
// and keeps the number of bring-down items that may still be created.
#include <cstdint>
#include <string>

#include "board/turn/IController.h"
#include "board/turn/IFlowController.h"
#include "engine/core/Component.h"
#include "engine/core/Disposable.h"
#include "framework/events/Signal.h"

class AutoTestInputController;
class HintController;

class TurnCompleteController : public engine::Component, public IController, public IFlowController {
public:
    // Raised by every run of the step, after the turn is marked complete.
    VexaFramework::Signal<> TURN_COMPLETE_EVENT{this, "TuncComplete"};
    // The bring-down items that may still be made this turn (TakeFlamingo takes one).
    int32_t LEFT_FLAMINGO_COUNT = 0;

    // The turn of this board scene: complete (touches are taken) until a swap, an in-level item
    // or the automatic player starts one; the step marks it complete again.
    bool IsTurnComplete() const { return IS_TURN_COMPLETE; }
    void StartTurn() { IS_TURN_COMPLETE = false; }
    // A turn that ends without the turn steps (a swap that matched nothing was swapped back).
    void EndTurnWithoutSteps() { IS_TURN_COMPLETE = true; }
    // The running turn was started by the player's swap: start boosters still waiting fire at
    // its end.
    void MarkPlayerSwap() { IsUserInputForMatching = true; }
    bool isUserInputForMatching() const { return IsUserInputForMatching; }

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
    // Takes one of the bring-down items that may still be made this turn; false when none is
    // left (the match and combination steps ask before they call one in).
    bool TakeFlamingo() {
        if (LEFT_FLAMINGO_COUNT <= 0)
            return false;
        --LEFT_FLAMINGO_COUNT;
        return true;
    }

private:
    void RecountFlamingo();
    void Alert5Move();

    bool IS_TURN_COMPLETE = false;
    bool IsUserInputForMatching = false;
    int32_t _bringDownMaxCount = 0;
    bool _didAlert5move = false;
};
