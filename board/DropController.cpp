#include "board/DropController.h"

#include <algorithm>
#include <cstdint>

#include "board/Block.h"
#include "board/BlockDropper.h"
#include "board/BlockSpawner.h"
#include "board/BoardRandom.h"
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

void DropController::BuildPassOrders(const MapDataManager* gravityMap) {
    _straightOrder.clear();
    _diagonalOrder.clear();
    _orderedCellCount = _mapDataManager->GetAllSlots().size();
    _orderedGravityMap = gravityMap;
    const MapDataManager& map = *_mapDataManager;
    auto at = [gravityMap](int32_t c, int32_t r) {
        return gravityMap ? gravityMap->getTileSlot(c, r) : nullptr;
    };
    auto facts = [](const TileSlot* cell) { return cell ? cell->dropFactsEntry() : nullptr; };
    for (int32_t c = GameDefine::CURRENT_MIN_COL; c <= GameDefine::CURRENT_MAX_COL; ++c)
        for (int32_t r = GameDefine::CURRENT_MIN_ROW; r <= GameDefine::CURRENT_MAX_ROW; ++r)
            if (TileSlot* cell = map.getTileSlot(c, r)) {
                const TileSlot* below = at(cell->col(), cell->row() - 1);
                _straightOrder.push_back({cell, below, nullptr, facts(cell), facts(below), nullptr});
            }
    for (int32_t r = GameDefine::CURRENT_MAX_ROW; r >= GameDefine::CURRENT_MIN_ROW; --r)
        for (int32_t c = GameDefine::CURRENT_MIN_COL; c <= GameDefine::CURRENT_MAX_COL; ++c)
            if (TileSlot* cell = map.getTileSlot(c, r)) {
                const TileSlot* left = at(cell->col() - 1, cell->row() - 1);
                const TileSlot* right = at(cell->col() + 1, cell->row() - 1);
                _diagonalOrder.push_back({cell, left, right, facts(cell), facts(left), facts(right)});
            }
}

namespace {

// The facts of a cell that is not there: it takes no fall.
uint8_t FactsOf(const TileSlot* cell, const TileSlot::DropFactsEntry* entry) {
    return cell ? TileSlot::DropFacts(cell, entry) : 0;
}

constexpr uint8_t kOwnedBlock = TileSlot::HAS_BLOCK | TileSlot::OWNS_BLOCK;

}  // namespace

void DropController::DropStep() {
    if (!_isInit || !_isCheckEnable || !_mapDataManager)
        return;
    const MapDataManager* current = MapDataManager::Instance();  // the registry gravity reads
    // The cells never change during a level; the orders are made again only if more were
    // registered after the level started, or gravity reads another registry.
    if (_orderedCellCount != _mapDataManager->GetAllSlots().size() || _orderedGravityMap != current)
        BuildPassOrders(current);
    // Each pass asks a cell's drop facts first: a block at rest in its own cell, which most
    // cells hold, is passed over without reaching the block. A block in a cell not its own is
    // asked as such a block always was.
    //
    // Straight pass: columns left to right, rows bottom to top; a cell's block before its spawner.
    // A block in its own cell above one that takes no fall starts none: the straight check would
    // end at that cell, so neither its drop component nor its kind is asked.
    for (const PassCell& pass : _straightOrder) {
        TileSlot* cell = pass.cell;
        const uint8_t facts = TileSlot::DropFacts(cell, pass.cellFacts);
        if (facts & TileSlot::HAS_BLOCK) {
            const bool noFall = current && (facts & TileSlot::OWNS_BLOCK) &&
                                !(FactsOf(pass.first, pass.firstFacts) & TileSlot::MAY_FALL_INTO);
            if (!noFall)
                if (Block* b = cell->connectedBlock(); b->dropper)
                    b->dropper->CheckBasicDirectionDropOnUpdate();
        }
        if (cell->blockSpawner)
            cell->blockSpawner->SpawnUpdate();
    }
    // Diagonal pass: rows top to bottom, columns left to right. Every block that may start a
    // drop draws its coin; only one with a drop-enable cell diagonally below can slide.
    engine::RandomGenerator& coins = BoardRandom::Generator();
    for (const PassCell& pass : _diagonalOrder) {
        TileSlot* cell = pass.cell;
        const uint8_t facts = TileSlot::DropFacts(cell, pass.cellFacts);
        if (!(facts & TileSlot::HAS_BLOCK))
            continue;
        if ((facts & kOwnedBlock) != kOwnedBlock || !current) {
            if (Block* b = cell->connectedBlock(); b->dropper)
                b->dropper->CheckDiaDirectionDropOnUpdate();
            continue;
        }
        if (!(facts & TileSlot::CAN_START_DROP))
            continue;
        const bool rightFirst = coins.Range(0, 2) == 1;
        if (!(FactsOf(pass.first, pass.firstFacts) & TileSlot::DROP_ENABLE) &&
            !(FactsOf(pass.second, pass.secondFacts) & TileSlot::DROP_ENABLE))
            continue;
        cell->connectedBlock()->dropper->TrySlidesAfterDraw(rightFirst);
    }
    // Movement pass: the straight pass's order; a block at rest in its own cell does not move.
    for (const PassCell& pass : _straightOrder) {
        TileSlot* cell = pass.cell;
        const uint8_t facts = TileSlot::DropFacts(cell, pass.cellFacts);
        if (!(facts & TileSlot::HAS_BLOCK) ||
            ((facts & kOwnedBlock) == kOwnedBlock && !(facts & TileSlot::MOVING)))
            continue;
        if (Block* b = cell->connectedBlock(); b->dropper && b->dropper->IsMoving())
            b->dropper->MoveDrop();
    }
    if (_isCheckEnable)
        SettleTest();
}

bool DropController::IsBoardSettled() const {
    for (TileSlot* cell : allTiles) {
        const uint8_t facts = cell->DropFacts();
        if (facts & TileSlot::LOCKED)
            return false;
        if (!(facts & TileSlot::HAS_BLOCK))
            continue;
        if ((facts & kOwnedBlock) == kOwnedBlock) {
            if (facts & TileSlot::NOT_IDLE)
                return false;
        } else if (cell->connectedBlock()->currentDropState() != BLOCK_DROP_STATE::IDLE) {
            return false;
        }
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
