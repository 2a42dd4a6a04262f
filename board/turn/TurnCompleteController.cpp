#include "board/turn/TurnCompleteController.h"

#include <algorithm>

#include "board/model/Block.h"
#include "board/model/IBoardContext.h"
#include "board/model/ILevelPlay.h"
#include "board/model/MapDataManager.h"
#include "board/tiles/TileSlot.h"
#include "board/turn/HintController.h"
#include "board/turn/LogicDispatcher.h"
#include "data/defines/GameDefine.h"
#include "engine/core/GameObject.h"
#include "engine/reactive/Observable.h"

TurnCompleteController* TurnCompleteController::Current() {
    LogicDispatcher* d = LogicDispatcher::Instance();
    return d ? d->findController<TurnCompleteController>() : nullptr;
}

void TurnCompleteController::LevelStart() {
    if (ILevelPlay* storage = LogicDispatcher::Level())
        _bringDownMaxCount = storage->bringDownMaxCount();
    IS_TURN_COMPLETE = true;
    RecountFlamingo();
}

void TurnCompleteController::RecountFlamingo() {
    ILevelPlay* storage = LogicDispatcher::Level();
    if (!storage || !storage->IsBringDownMode())
        return;
    const int32_t* left = storage->collectGoals().Find(GameDefine::BLOCK_FLAMINGO);
    const int32_t remaining = left ? *left : 0;
    int32_t onBoard = 0;
    if (MapDataManager* map = context->map())
        for (TileSlot* cell : map->GetAllSlots())
            if (IsPieceKind(cell->connectedBlock(), PIECE_KIND::FLAMINGO))
                ++onBoard;
    LEFT_FLAMINGO_COUNT = std::max(0, std::min(_bringDownMaxCount, remaining) - onBoard);
}

void TurnCompleteController::execute(const ObserverData& data) {
    RecountFlamingo();
    IS_TURN_COMPLETE = true;
    TURN_COMPLETE_EVENT.Emit();
    HintController* hint = hintController;
    if (!hint)
        if (LogicDispatcher* gm = context->dispatcher())
            hint = gm->findController<HintController>();
    if (hint)
        hint->StartTimer();
    Alert5Move();
    if (IsUserInputForMatching)
        if (ILevelPlay* level = LogicDispatcher::Level())
            level->RunRemainBoostersOnTurnComplete();
    IsUserInputForMatching = false;
}

void TurnCompleteController::Alert5Move() {
    ILevelPlay* storage = LogicDispatcher::Level();
    if (!storage || _didAlert5move || storage->moveCount() != 5)
        return;
    _didAlert5move = true;
    if (!FX_5moveLeft)
        return;
    FX_5moveLeft->SetActive(true);
    engine::WeakRef<engine::GameObject> alert(FX_5moveLeft);
    engine::Observable::Timer(2.0f)
        .Subscribe([alert] {
            if (engine::GameObject* go = alert.Get())
                go->SetActive(false);
        })
        .AddTo(this);
}
