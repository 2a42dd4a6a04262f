#pragma once
// The turn step LEVEL_RESULT_CHECK: after every turn's drops and shuffle check it decides
// whether the level is won, lost or goes on. While goal pieces still fly to their goal icons the
// decision is held back and replayed, once, when the last one lands.
//
// A win lets the board disappear and, 0.5 s later, ends in END; a loss (moves run out) or the
// forced loss on a board that cannot be shuffled again gives the level up: the board disappears
// and then the level finishes through the GameManager. The finale with its clear coins, the
// level-end report, the continue offers and the result popups are not here yet; where a result
// popup would open, `onResult` is called instead (once per level).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/IController.h"
#include "board/IFlowController.h"
#include "board/LevelResult.h"
#include "engine/Component.h"
#include "engine/Object.h"

class MapAppearAndDisAppearEffect;

class LevelResultChecker : public engine::Component, public IController, public IFlowController {
public:
    static constexpr float RESULT_POPUP_DELAY = 0.5f;

    // DEFAULT while the level has no result; spawners, hints and the item recommendation run
    // only then.
    CURRENT_LEVEL_RESULT currentResult = CURRENT_LEVEL_RESULT::DEFAULT;
    // The level's result is final; the drop step completes no turn while it is set.
    bool level_finish = false;

    // The board's appear-and-disappear effect; found on the board root when not set.
    MapAppearAndDisAppearEffect* mapEffect = nullptr;
    // Called once with SUCCESS or FAIL where the level's result popup would open.
    std::function<void(CURRENT_LEVEL_RESULT)> onResult;

    bool isLockResultPopUp = false;
    bool _shown3moveAD = false;

    LOGIC_SEQUENCE logicSequence() const override { return LOGIC_SEQUENCE::LEVEL_RESULT_CHECK; }
    void Init() override {}
    void LevelStart() override {}
    void LevelFinish() override { level_finish = true; }
    // The decision; the data is not read.
    void execute(const ObserverData& data) override;

    // The turn goes on: TURNCOMPLETE after 20 ms.
    void NextLogic();
    // A goal piece starts its flight to the goal icon: results wait until it has landed.
    void AddCollectingEffect(engine::Object* effect);
    // It has landed (the object may have gone back to its pool already). When it was the last
    // one, a success or failure decided meanwhile goes on from its start.
    void RemoveCollectingEffect(engine::Object* effect);
    size_t CollectingCount() const { return _collectingEffectObject.size(); }
    // Needing a fourth shuffle in a row: the level is given up at once, with no offers and
    // without touching `currentResult`.
    void ForceGameOverOnCantShuffle();
    // Goals open and no moves left.
    void LevelFail();
    // The board disappears; with `IsLevelFinish` the level then finishes (GameManager).
    void PlayDisappearBoardEffect(bool IsLevelFinish);

    void Awake() override;

private:
    struct Collecting {
        const engine::Object* object;
        engine::WeakRef<engine::Object> ref;
    };
    void SuccessRoad();
    void GiveUp();
    void OnBoardHidden(const std::string& type);
    void Announce(CURRENT_LEVEL_RESULT result);
    MapAppearAndDisAppearEffect* Effect();

    std::vector<Collecting> _collectingEffectObject;
    bool _successStarted = false;
    bool _givenUp = false;
    bool _announced = false;
};
