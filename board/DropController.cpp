#include "board/DropController.h"

#include <algorithm>
#include <cstdint>

#include "board/Block.h"
#include "board/BlockDropper.h"
#include "board/BlockSpawner.h"
#include "board/IDiggingBlock.h"
#include "board/ILevelPlay.h"
#include "board/LogicDispatcher.h"
#include "board/MapDataManager.h"
#include "board/SpecialBlock.h"
#include "board/TileSlot.h"
#include "data/GameDefine.h"
#include "framework/TypeName.h"

void DropController::LevelStart() {
    _mapDataManager = MapDataManager::Instance();
    allTiles = _mapDataManager ? _mapDataManager->GetAllSlots() : std::vector<TileSlot*>{};
    _orderedCellCount = SIZE_MAX;  // the pass orders are made at the first step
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

void DropController::BuildPassOrders() {
    _straightOrder.clear();
    _diagonalOrder.clear();
    _orderedCellCount = _mapDataManager->GetAllSlots().size();
    const MapDataManager& map = *_mapDataManager;
    for (int32_t c = GameDefine::CURRENT_MIN_COL; c <= GameDefine::CURRENT_MAX_COL; ++c)
        for (int32_t r = GameDefine::CURRENT_MIN_ROW; r <= GameDefine::CURRENT_MAX_ROW; ++r)
            if (TileSlot* cell = map.getTileSlot(c, r))
                _straightOrder.push_back(cell);
    for (int32_t r = GameDefine::CURRENT_MAX_ROW; r >= GameDefine::CURRENT_MIN_ROW; --r)
        for (int32_t c = GameDefine::CURRENT_MIN_COL; c <= GameDefine::CURRENT_MAX_COL; ++c)
            if (TileSlot* cell = map.getTileSlot(c, r))
                _diagonalOrder.push_back(cell);
}

void DropController::DropStep() {
    if (!_isInit || !_isCheckEnable || !_mapDataManager)
        return;
    // The cells never change during a level; the orders are made again only if more were
    // registered after the level started.
    if (_orderedCellCount != _mapDataManager->GetAllSlots().size())
        BuildPassOrders();
    // Straight pass: columns left to right, rows bottom to top; a cell's block before its spawner.
    const MapDataManager* current = MapDataManager::Instance();  // the registry gravity reads
    for (TileSlot* cell : _straightOrder) {
        Block* b = cell->connectedBlock();
        // A block in its own cell above one that takes no fall starts none: the straight check
        // would end at that cell, so neither its drop component nor its kind is asked.
        const bool noFall = b && current && b->getConnectedSlot() == cell &&
                            !BlockDropper::MayFallInto(current->getTileSlot(cell->col(), cell->row() - 1));
        if (b && b->dropper && !noFall)
            b->dropper->CheckBasicDirectionDropOnUpdate();
        if (cell->blockSpawner)
            cell->blockSpawner->SpawnUpdate();
    }
    // Diagonal pass: rows top to bottom, columns left to right.
    for (TileSlot* cell : _diagonalOrder)
        if (Block* b = cell->connectedBlock(); b && b->dropper)
            b->dropper->CheckDiaDirectionDropOnUpdate();
    // Movement pass: the straight pass's order.
    for (TileSlot* cell : _straightOrder)
        if (Block* b = cell->connectedBlock(); b && b->dropper && b->dropper->IsMoving())
            b->dropper->MoveDrop();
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
