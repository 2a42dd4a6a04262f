#include "level/LevelResultChecker.h"

#include <algorithm>

#include "board/BlockBoard.h"
#include "board/MapAppearAndDisAppearEffect.h"
#include "engine/GameObject.h"
#include "engine/Observable.h"
#include "level/GameManager.h"
#include "level/IngameDataStorage.h"

void LevelResultChecker::Awake() {}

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
        // The finale (clear coins) would run here and hand on to the success road at once.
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
    _collectingEffectObject.push_back({effect, engine::WeakRef<engine::Object>(effect)});
}

void LevelResultChecker::RemoveCollectingEffect(engine::Object* effect) {
    // Matched by identity: the piece has usually gone back to its pool when it lands.
    auto it = std::find_if(_collectingEffectObject.begin(), _collectingEffectObject.end(),
                           [effect](const Collecting& c) { return c.object == effect; });
    if (it == _collectingEffectObject.end())
        return;
    _collectingEffectObject.erase(it);
    // A flying piece recycled by something else never lands: it must not hold the result for ever.
    std::erase_if(_collectingEffectObject, [](const Collecting& c) { return !c.ref; });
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
    if (isLockResultPopUp || _successStarted)
        return;
    _successStarted = true;
    // The level-end report with the win parameters goes out here (its reply moves the player on).
    level_finish = true;
    PlayDisappearBoardEffect(false);
    engine::Observable::Timer(RESULT_POPUP_DELAY)
        .Subscribe([this] {
            currentResult = CURRENT_LEVEL_RESULT::END;
            Announce(CURRENT_LEVEL_RESULT::SUCCESS);
        })
        .AddTo(this);
}

void LevelResultChecker::LevelFail() {
    currentResult = CURRENT_LEVEL_RESULT::FAIL;
    if (isLockResultPopUp)
        return;
    currentResult = CURRENT_LEVEL_RESULT::END;
    // The continue offers come here; the level is given up when the last one is declined.
    GiveUp();
}

void LevelResultChecker::ForceGameOverOnCantShuffle() {
    GiveUp();
}

void LevelResultChecker::GiveUp() {
    if (_givenUp)
        return;
    _givenUp = true;
    // The level-end report with the loss parameters goes out here; the restart popup opens, and
    // when it closes the board disappears and the level finishes.
    Announce(CURRENT_LEVEL_RESULT::FAIL);
    PlayDisappearBoardEffect(true);
}

MapAppearAndDisAppearEffect* LevelResultChecker::Effect() {
    if (mapEffect)
        return mapEffect;
    if (BlockBoard* board = BlockBoard::Instance())
        return board->GetComponent<MapAppearAndDisAppearEffect>();
    return nullptr;
}

void LevelResultChecker::PlayDisappearBoardEffect(bool IsLevelFinish) {
    GameManager* gm = GameManager::Instance();
    if (gm)
        gm->currentState = IN_GAME_STATE::ENDING;
    MapAppearAndDisAppearEffect* effect = Effect();
    if (!effect) {
        // A board without the effect has nothing to wait for.
        if (IsLevelFinish && gm)
            gm->LevelFinish();
        return;
    }
    if (IsLevelFinish)
        effect->AddEventListener(EventDispatcher::COMPLETE, {this, &LevelResultChecker::OnBoardHidden});
    effect->LevelFinish();
}

void LevelResultChecker::OnBoardHidden(const std::string& type) {
    if (MapAppearAndDisAppearEffect* effect = Effect())
        effect->RemoveEventListener(type, {this, &LevelResultChecker::OnBoardHidden});
    if (GameManager* gm = GameManager::Instance())
        gm->LevelFinish();
}

void LevelResultChecker::Announce(CURRENT_LEVEL_RESULT result) {
    if (_announced)
        return;
    _announced = true;
    if (onResult)
        onResult(result);
}
