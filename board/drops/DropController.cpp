#include "board/drops/DropController.h"

#include <algorithm>
#include <cstdint>

#include "board/drops/BlockDropper.h"
#include "board/drops/BlockSpawner.h"
#include "board/model/Block.h"
#include "board/model/BoardRandom.h"
#include "board/model/IBoardContext.h"
#include "board/model/IDiggingBlock.h"
#include "board/model/ILevelPlay.h"
#include "board/model/MapDataManager.h"
#include "board/model/SpecialBlock.h"
#include "board/tiles/TileSlot.h"
#include "board/turn/LogicDispatcher.h"
#include "data/defines/GameDefine.h"
#include "framework/util/TypeName.h"

void DropController::LevelStart() {
    _mapDataManager = context->map();
    allTiles = _mapDataManager ? _mapDataManager->GetAllSlots() : std::vector<TileSlot*>{};
    _orderedCellCount = SIZE_MAX;  // the pass orders are made at the first step
    _isInit = true;
}

void DropController::LevelFinish() {
    _isInit = false;
    // The cells go with the level; the next level's first step reads its own.
    _factsTable = nullptr;
    _orderedCellCount = SIZE_MAX;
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
    _straightAt.fill(nullptr);
    _diagonalAt.fill(nullptr);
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
    // The walks over the facts table stand for the passes only where the table holds what the
    // passes read: gravity reads this registry, and every cell keeps its facts there at its
    // grid index.
    _factsTable = nullptr;
    DropFactsTable* table = _straightOrder.empty() ? nullptr : _straightOrder.front().cell->dropFactsTable();
    bool sameTable = table && gravityMap == &map;
    for (const PassCell& pass : _straightOrder) {
        const TileSlot* cell = pass.cell;
        sameTable = sameTable && cell->dropFactsTable() == table &&
                    cell->dropFactsIndex() == CellBits::Index(cell->col(), cell->row());
    }
    if (!sameTable)
        return;
    _factsTable = table;
    for (const PassCell& pass : _straightOrder)
        _straightAt[CellBits::Index(pass.cell->col(), pass.cell->row())] = &pass;
    for (const PassCell& pass : _diagonalOrder)
        _diagonalAt[CellBits::Index(pass.cell->col(), pass.cell->row())] = &pass;
}

namespace {

// The facts of a cell that is not there: it takes no fall.
uint8_t FactsOf(const TileSlot* cell, const TileSlot::DropFactsEntry* entry) {
    return cell ? TileSlot::DropFacts(cell, entry) : 0;
}

constexpr uint8_t kOwnedBlock = TileSlot::HAS_BLOCK | TileSlot::OWNS_BLOCK;

}  // namespace

// Each pass asks a cell's drop facts first: a block at rest in its own cell, which most cells
// hold, is passed over without reaching the block. A block in a cell not its own is asked as
// such a block always was.
//
// Straight pass: a cell's block before its spawner. A block in its own cell above one that takes
// no fall starts none: the straight check would end at that cell, so neither its drop component
// nor its kind is asked.
void DropController::StraightPassAt(const PassCell& pass, bool gravityMap) {
    TileSlot* cell = pass.cell;
    const uint8_t facts = TileSlot::DropFacts(cell, pass.cellFacts);
    if (facts & TileSlot::HAS_BLOCK) {
        const bool noFall = gravityMap && (facts & TileSlot::OWNS_BLOCK) &&
                            !(FactsOf(pass.first, pass.firstFacts) & TileSlot::MAY_FALL_INTO);
        if (!noFall)
            if (Block* b = cell->connectedBlock(); b->dropper)
                b->dropper->CheckBasicDirectionDropOnUpdate();
    }
    if (cell->blockSpawner)
        cell->blockSpawner->SpawnUpdate();
}

// Diagonal pass: every block that may start a drop draws its coin; only one with a drop-enable
// cell diagonally below can slide.
void DropController::DiagonalPassAt(const PassCell& pass, bool gravityMap, engine::RandomGenerator& coins) {
    TileSlot* cell = pass.cell;
    const uint8_t facts = TileSlot::DropFacts(cell, pass.cellFacts);
    if (!(facts & TileSlot::HAS_BLOCK))
        return;
    if ((facts & kOwnedBlock) != kOwnedBlock || !gravityMap) {
        if (Block* b = cell->connectedBlock(); b->dropper)
            b->dropper->CheckDiaDirectionDropOnUpdate();
        return;
    }
    if (!(facts & TileSlot::CAN_START_DROP))
        return;
    const bool rightFirst = coins.Range(0, 2) == 1;
    if (!(FactsOf(pass.first, pass.firstFacts) & TileSlot::DROP_ENABLE) &&
        !(FactsOf(pass.second, pass.secondFacts) & TileSlot::DROP_ENABLE))
        return;
    cell->connectedBlock()->dropper->TrySlidesAfterDraw(rightFirst);
}

// Movement pass: a block at rest in its own cell does not move.
void DropController::MovementPassAt(const PassCell& pass) {
    TileSlot* cell = pass.cell;
    const uint8_t facts = TileSlot::DropFacts(cell, pass.cellFacts);
    if (!(facts & TileSlot::HAS_BLOCK) ||
        ((facts & kOwnedBlock) == kOwnedBlock && !(facts & TileSlot::MOVING)))
        return;
    if (Block* b = cell->connectedBlock(); b->dropper && b->dropper->IsMoving())
        b->dropper->MoveDrop();
}

void DropController::PassesOverEveryCell(bool gravityMap) {
    // Straight pass: columns left to right, rows bottom to top.
    for (const PassCell& pass : _straightOrder) StraightPassAt(pass, gravityMap);
    // Diagonal pass: rows top to bottom, columns left to right.
    engine::RandomGenerator& coins = BoardRandom::Generator();
    for (const PassCell& pass : _diagonalOrder) DiagonalPassAt(pass, gravityMap, coins);
    // Movement pass: the straight pass's order.
    for (const PassCell& pass : _straightOrder) MovementPassAt(pass);
}

namespace {

using Fact = TileSlot::DropFact;

constexpr std::array<CellBits, 9> kRows = [] {
    std::array<CellBits, 9> rows{};
    for (int32_t r = 0; r < 9; ++r) rows[static_cast<size_t>(r)] = CellBits::Row(r);
    return rows;
}();
constexpr CellBits kNotRow0 = ~CellBits::Row(0);
constexpr CellBits kNotColumn0 = ~CellBits::Column(0);
constexpr CellBits kNotColumn8 = ~CellBits::Column(8);

// The cells the straight pass acts on: a spawner, or a block that may fall (one in its own cell
// only when the cell below may be fallen into).
CellBits StraightVisits(const DropFactsTable& t) {
    const CellBits mayFallBelow = t.With(Fact::MAY_FALL_INTO).Up(1) & kNotRow0;
    const CellBits strangers = ~t.With(Fact::OWNS_BLOCK);
    return t.Spawners() | (t.With(Fact::HAS_BLOCK) & (strangers | mayFallBelow));
}

// The blocks in their own cells that draw a coin and no more: no drop-enable cell diagonally below.
struct DiagonalVisits {
    CellBits visit;      // the cells the pass acts on
    CellBits coinsOnly;  // the cells that only draw their coin
};
DiagonalVisits DiagonalVisitsOf(const DropFactsTable& t) {
    const CellBits enable = t.With(Fact::DROP_ENABLE);
    const CellBits downLeft = enable.Up(10) & kNotColumn0 & kNotRow0;
    const CellBits downRight = enable.Down(8) & kNotColumn8 & kNotRow0;
    const CellBits blocks = t.With(Fact::HAS_BLOCK);
    const CellBits owned = blocks & t.With(Fact::OWNS_BLOCK);
    const CellBits coins = owned & t.With(Fact::CAN_START_DROP);
    const CellBits slides = coins & (downLeft | downRight);
    return {(blocks & ~t.With(Fact::OWNS_BLOCK)) | slides, coins & ~slides};
}

// The blocks that move: every block not in its own cell, and the moving ones in theirs.
CellBits MovementVisits(const DropFactsTable& t) {
    return t.With(Fact::HAS_BLOCK) & (~t.With(Fact::OWNS_BLOCK) | t.With(Fact::MOVING));
}

}  // namespace

void DropController::PassesOverFactsTable(DropFactsTable& table) {
    // The same passes, visiting only the cells where a pass would act as the facts stand now.
    // Whatever a visit changes on the board marks cells stale in the table; the sets are then
    // read again before the next cell is chosen.
    if (!table.InSync())
        table.Sync();
    CellBits visit = StraightVisits(table);
    for (size_t i = visit.Next(0); i != CellBits::kNone; i = visit.Next(i + 1)) {
        StraightPassAt(*_straightAt[i], true);
        if (!table.InSync()) {
            table.Sync();
            visit = StraightVisits(table);
        }
    }
    // The blocks passed over still draw their coins, each in its place in the pass's order: the
    // coins nobody looks at between two visits are skipped together (a coin is one draw, and a
    // draw changes nothing on the board, so the sets hold across them).
    // Skips in a row make one skip (the generator jumps exactly), so the coins skipped are
    // counted and the generator jumps once before each visit and once at the end; with no cell
    // to visit the pass is that one jump.
    engine::RandomGenerator& coins = BoardRandom::Generator();
    DiagonalVisits diagonal = DiagonalVisitsOf(table);
    size_t skipped = 0;
    static_assert(GameDefine::CURRENT_MIN_ROW == 0 && GameDefine::CURRENT_MAX_ROW == 8,
                  "the rows below are every row of the board");
    if (!diagonal.visit.Any()) {
        skipped = diagonal.coinsOnly.Count();
    } else {
        for (int32_t r = GameDefine::CURRENT_MAX_ROW; r >= GameDefine::CURRENT_MIN_ROW; --r) {
            const CellBits& row = kRows[static_cast<size_t>(r)];
            // Within a row the indices run with the columns, left to right.
            for (size_t from = 0;;) {
                const size_t i = (diagonal.visit & row).Next(from);
                skipped += (diagonal.coinsOnly & row).CountBetween(from, i);
                if (i == CellBits::kNone)
                    break;
                coins.Skip(skipped);
                skipped = 0;
                DiagonalPassAt(*_diagonalAt[i], true, coins);
                if (!table.InSync()) {
                    table.Sync();
                    diagonal = DiagonalVisitsOf(table);
                }
                from = i + 1;
            }
        }
    }
    coins.Skip(skipped);
    visit = MovementVisits(table);
    for (size_t i = visit.Next(0); i != CellBits::kNone; i = visit.Next(i + 1)) {
        MovementPassAt(*_straightAt[i]);
        if (!table.InSync()) {
            table.Sync();
            visit = MovementVisits(table);
        }
    }
}

void DropController::DropStep() {
    if (!_isInit || !_isCheckEnable || !_mapDataManager)
        return;
    // The registry gravity reads: the scene's own, through the context this step was set up with.
    const MapDataManager* current = context ? context->map() : MapDataManager::Instance();
    // The cells never change during a level; the orders are made again only if more were
    // registered after the level started, or gravity reads another registry.
    if (_orderedCellCount != _mapDataManager->GetAllSlots().size() || _orderedGravityMap != current)
        BuildPassOrders(current);
    if (_factsTable)
        PassesOverFactsTable(*_factsTable);
    else
        PassesOverEveryCell(current != nullptr);
    if (_isCheckEnable)
        SettleTest();
}

bool DropController::IsBoardSettled() const {
    // The facts table answers for the board when it holds every cell: a locked cell or a block
    // not at rest in its own cell; a block in a cell not its own is asked itself.
    if (_factsTable && allTiles.size() == _straightOrder.size()) {
        DropFactsTable& table = *_factsTable;
        if (!table.InSync())
            table.Sync();
        const CellBits blocks = table.With(TileSlot::HAS_BLOCK);
        const CellBits owned = blocks & table.With(TileSlot::OWNS_BLOCK);
        if ((table.With(TileSlot::LOCKED) | (owned & table.With(TileSlot::NOT_IDLE))).Any())
            return false;
        const CellBits strangers = blocks & ~table.With(TileSlot::OWNS_BLOCK);
        for (size_t i = strangers.Next(0); i != CellBits::kNone; i = strangers.Next(i + 1))
            if (_straightAt[i]->cell->connectedBlock()->currentDropState() != BLOCK_DROP_STATE::IDLE)
                return false;
        return true;
    }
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
    // Both are only read; the board's own test is the cheaper and fails in most steps.
    if (!IsBoardSettled())
        return;
    if (ILevelPlay* level = LogicDispatcher::Level(); level && level->level_finish())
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
    if (LogicDispatcher* gm = context->dispatcher())
        gm->executeLogic(LOGIC_SEQUENCE::SHUFFLE, {}, true);
}
