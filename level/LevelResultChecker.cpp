#include "level/LevelResultChecker.h"

#include <algorithm>

#include "level/GameManager.h"
#include "level/IngameDataStorage.h"

const char* ToString(CURRENT_LEVEL_RESULT result) {
    switch (result) {
        case CURRENT_LEVEL_RESULT::DEFAULT:
            return "DEFAULT";
        case CURRENT_LEVEL_RESULT::SUCCESS:
            return "SUCCESS";
        case CURRENT_LEVEL_RESULT::FAIL:
            return "FAIL";
        case CURRENT_LEVEL_RESULT::END:
            return "END";
    }
    return "UNKNOWN";
}

void LevelResultChecker::Awake() {
    level_finish = false;
    currentResult = CURRENT_LEVEL_RESULT::DEFAULT;
}

void LevelResultChecker::execute(const ObserverData& data) {
    IngameDataStorage* storage = IngameDataStorage::Instance();
    bool allReached = true;
    int32_t moves = 0;
    if (storage) {
        for (const auto& [code, target] : storage->goalBlocks) {
            const int32_t* remaining = storage->collectGoals.Find(code);
            if (remaining && *remaining > 0)
                allReached = false;
        }
        moves = storage->moveCount.Value();
    }
    if (allReached) {
        SuccessRoad();
        return;
    }
    if (moves > 0) {
        NextLogic();
        return;
    }
    LevelFail();
}

void LevelResultChecker::NextLogic() {
    if (GameManager* gm = GameManager::Instance())
        gm->executeLogic(LOGIC_SEQUENCE::TURNCOMPLETE, {}, true);
}

void LevelResultChecker::AddCollectingEffect(engine::Object* effect) {
    isLockResultPopUp = true;
    _collectingEffectObject.emplace_back(effect);
}

void LevelResultChecker::RemoveCollectingEffect(engine::Object* effect) {
    auto it = std::find_if(_collectingEffectObject.begin(), _collectingEffectObject.end(),
                           [&](const engine::WeakRef<engine::Object>& x) { return x.Get() == effect; });
    if (it != _collectingEffectObject.end())
        _collectingEffectObject.erase(it);
    _collectingEffectObject.erase(
        std::remove_if(_collectingEffectObject.begin(), _collectingEffectObject.end(),
                       [](const engine::WeakRef<engine::Object>& x) { return !x; }),
        _collectingEffectObject.end());
    if (!_collectingEffectObject.empty())
        return;
    isLockResultPopUp = false;
    if (currentResult == CURRENT_LEVEL_RESULT::SUCCESS)
        SuccessRoad();
    else if (currentResult == CURRENT_LEVEL_RESULT::FAIL)
        LevelFail();
}

void LevelResultChecker::SuccessRoad() {
    currentResult = CURRENT_LEVEL_RESULT::SUCCESS;
    if (isLockResultPopUp)
        return;
    level_finish = true;
    Finish(CURRENT_LEVEL_RESULT::SUCCESS);
}

void LevelResultChecker::LevelFail() {
    currentResult = CURRENT_LEVEL_RESULT::FAIL;
    if (isLockResultPopUp)
        return;
    level_finish = true;
    Finish(CURRENT_LEVEL_RESULT::FAIL);
}

void LevelResultChecker::ForceGameOverOnCantShuffle() {
    currentResult = CURRENT_LEVEL_RESULT::FAIL;
    level_finish = true;
    Finish(CURRENT_LEVEL_RESULT::FAIL);
}

void LevelResultChecker::Finish(CURRENT_LEVEL_RESULT result) {
    if (_announced)
        return;
    _announced = true;
    if (onResult)
        onResult(result);
}
