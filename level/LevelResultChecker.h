#pragma once
// The turn step LEVEL_RESULT_CHECK: after every turn's drops and shuffle check it decides
// whether the level is won, lost or goes on. While goal pieces still fly to their goal icons the
// decision is held back and replayed when the last one lands.
//
// This is the part of the result check the board relies on: the decision, the collecting lock,
// the forced loss when the board cannot be shuffled, and the two shared values. The finale, the
// server report, the continue offers and the result popups come with level play; until then the
// result is announced through `onResult`.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "level/IController.h"
#include "level/IFlowController.h"

enum class CURRENT_LEVEL_RESULT : int32_t { DEFAULT = 0, SUCCESS = 1, FAIL = 2, END = 3 };
const char* ToString(CURRENT_LEVEL_RESULT result);

class LevelResultChecker : public engine::Component, public IController, public IFlowController {
public:
    static inline CURRENT_LEVEL_RESULT currentResult = CURRENT_LEVEL_RESULT::DEFAULT;
    static inline bool level_finish = false;

    // Called once when the level's result is final (SUCCESS or FAIL).
    std::function<void(CURRENT_LEVEL_RESULT)> onResult;
    bool isLockResultPopUp = false;

    LOGIC_SEQUENCE logicSequence() const override { return LOGIC_SEQUENCE::LEVEL_RESULT_CHECK; }
    void Init() override {}
    void LevelStart() override {}
    void LevelFinish() override { level_finish = true; }
    void execute(const ObserverData& data) override;

    void NextLogic();
    void AddCollectingEffect(engine::Object* effect);
    void RemoveCollectingEffect(engine::Object* effect);
    // Needing a fourth shuffle in a row: the level ends as lost.
    void ForceGameOverOnCantShuffle();
    void LevelFail();

    void Awake() override;

private:
    void SuccessRoad();
    void Finish(CURRENT_LEVEL_RESULT result);

    std::vector<engine::WeakRef<engine::Object>> _collectingEffectObject;
    bool _announced = false;
};
