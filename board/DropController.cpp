#include "board/DropController.h"

#include <algorithm>

#include "blocks/IDiggingBlock.h"
#include "blocks/SpecialBlock.h"
#include "board/Block.h"
#include "board/BlockSpawner.h"
#include "board/ILevelPlay.h"
#include "board/LogicDispatcher.h"
#include "board/MapDataManager.h"
#include "board/TileSlot.h"
#include "data/GameDefine.h"
#include "framework/TypeName.h"

void DropController::LevelStart() {
    _mapDataManager = MapDataManager::Instance();
    allTiles = _mapDataManager ? _mapDataManager->GetAllSlots() : std::vector<TileSlot*>{};
    _isInit = true;
}

void DropController::LevelFinish() {
    _isInit = false;
}

void DropController::execute(const ObserverData& data) {
    _isCheckEnable = true;
}

std::string DropController::LockKey(const engine::Object* holder) {
    // The holder's type name followed by its instance id.
    return VexaFramework::DottedTypeName(typeid(*holder)) + std::to_string(holder->GetInstanceID());
}

void DropController::AddDropLockObject(const engine::Object* holder) {
    if (!holder)
        return;
    ++_dicDropLockedObjects[LockKey(holder)];
}

void DropController::RemoveDropLockObject(const engine::Object* holder) {
    if (!holder)
        return;
    auto it = _dicDropLockedObjects.find(LockKey(holder));
    if (it == _dicDropLockedObjects.end())
        return;
    if (--it->second <= 0)
        _dicDropLockedObjects.erase(it);
}

void DropController::AddPlaceReadySpecialBlock(SpecialBlock* block) {
    if (!block)
        return;
    _standbySpecialBlocks.push_back(block);
    block->PlayPlaceReadyEffect();
}

void DropController::AddDiggingTNT(IDiggingBlock* tnt) {
    if (tnt && std::find(diggingTNTS.begin(), diggingTNTS.end(), tnt) == diggingTNTS.end())
        diggingTNTS.push_back(tnt);
}

void DropController::RemoveDiggingTNT(IDiggingBlock* tnt) {
    diggingTNTS.erase(std::remove(diggingTNTS.begin(), diggingTNTS.end(), tnt), diggingTNTS.end());
}

void DropController::FixedUpdate() {
    DropStep();
}

void DropController::DropStep() {
    if (!_isInit || !_isCheckEnable || !_mapDataManager)
        return;
    MapDataManager& map = *_mapDataManager;
    // Straight pass: columns left to right, rows bottom to top; a cell's block before its spawner.
    for (int32_t c = GameDefine::CURRENT_MIN_COL; c <= GameDefine::CURRENT_MAX_COL; ++c) {
        for (int32_t r = GameDefine::CURRENT_MIN_ROW; r <= GameDefine::CURRENT_MAX_ROW; ++r) {
            TileSlot* cell = map.getTileSlot(c, r);
            if (!cell)
                continue;
            if (Block* b = cell->connectedBlock(); b && b->dropper)
                b->CheckBasicDirectionDropUpdate();
            if (cell->blockSpawner)
                cell->blockSpawner->SpawnUpdate();
        }
    }
    // Diagonal pass: rows top to bottom, columns left to right.
    for (int32_t r = GameDefine::CURRENT_MAX_ROW; r >= GameDefine::CURRENT_MIN_ROW; --r) {
        for (int32_t c = GameDefine::CURRENT_MIN_COL; c <= GameDefine::CURRENT_MAX_COL; ++c) {
            TileSlot* cell = map.getTileSlot(c, r);
            if (!cell)
                continue;
            if (Block* b = cell->connectedBlock(); b && b->dropper)
                b->CheckDiaDiretionDropOnUpdate();
        }
    }
    // Movement pass.
    for (int32_t c = GameDefine::CURRENT_MIN_COL; c <= GameDefine::CURRENT_MAX_COL; ++c) {
        for (int32_t r = GameDefine::CURRENT_MIN_ROW; r <= GameDefine::CURRENT_MAX_ROW; ++r) {
            TileSlot* cell = map.getTileSlot(c, r);
            if (!cell)
                continue;
            if (Block* b = cell->connectedBlock(); b && b->dropper)
                b->OnDropUpdate();
        }
    }
    if (_isCheckEnable)
        SettleTest();
}

bool DropController::IsBoardSettled() const {
    for (TileSlot* cell : allTiles) {
        if (cell->currentState == TILE_SLOT_STATE::LOCK)
            return false;
        if (Block* b = cell->connectedBlock(); b && b->currentDropState() != BLOCK_DROP_STATE::IDLE)
            return false;
    }
    return true;
}

void DropController::SettleTest() {
    if (ILevelPlay* level = LogicDispatcher::Level(); level && level->level_finish())
        return;
    if (!IsBoardSettled())
        return;
    if (!diggingTNTS.empty()) {
        std::vector<IDiggingBlock*> digging;
        digging.swap(diggingTNTS);
        for (IDiggingBlock* tnt : digging) tnt->BoomDigging();
        return;
    }
    if (!_standbySpecialBlocks.empty()) {
        PlaceStandbySpecialBlocks();
        return;
    }
    if (_dicDropLockedObjects.empty())
        HandOn();
}

void DropController::PlaceStandbySpecialBlocks() {
    std::vector<engine::WeakRef<SpecialBlock>> queue = _standbySpecialBlocks;
    for (const engine::WeakRef<SpecialBlock>& ref : queue) {
        SpecialBlock* block = ref.Get();
        if (block && block->IsWorkingOnCreateAttack)
            break;
        auto it = std::find_if(_standbySpecialBlocks.begin(), _standbySpecialBlocks.end(),
                               [&](const engine::WeakRef<SpecialBlock>& x) { return x.SameTarget(ref); });
        if (it != _standbySpecialBlocks.end())
            _standbySpecialBlocks.erase(it);
        if (block)
            block->PlaceOnBoard();
    }
}

void DropController::HandOn() {
    _isCheckEnable = false;
    if (ILevelPlay* level = LogicDispatcher::Level())
        level->DropCompleteAndCheckNextTutorial();
    if (LogicDispatcher* gm = LogicDispatcher::Instance())
        gm->executeLogic(LOGIC_SEQUENCE::SHUFFLE, {}, true);
}
