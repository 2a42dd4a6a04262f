#pragma once
// The turn step DROP: once requested, every fixed step lets every block look for a cell to fall
// into (straight pass, then diagonal pass), lets every spawner feed its column, moves every
// falling block, and then asks whether the board has settled (no cell locked, every block's drop
// state IDLE). When it has, it fires the second blast of digging TNTs, or places the special
// blocks made by the player's swap, or, when no drop lock is held, hands on to SHUFFLE.
//
// Pieces whose effects span several frames hold the turn with AddDropLockObject and release it
// with RemoveDropLockObject; the step waits until every holder has released what it took.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/model/CellBits.h"
#include "board/tiles/TileSlot.h"
#include "board/turn/IController.h"
#include "board/turn/IFlowController.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "framework/services/Singleton.h"

class IDiggingBlock;
class MapDataManager;
class SpecialBlock;

class DropController : public Singleton<DropController>, public IController, public IFlowController {
public:
    LOGIC_SEQUENCE logicSequence() const override { return LOGIC_SEQUENCE::DROP; }
    void Init() override {}
    void LevelStart() override;
    void LevelFinish() override;
    // Enables the passes until the board settles; the data is not read.
    void execute(const ObserverData& data) override;

    void AddDropLockObject(const engine::Object* holder);
    void RemoveDropLockObject(const engine::Object* holder);
    void AddPlaceReadySpecialBlock(SpecialBlock* block);
    void AddDiggingTNT(IDiggingBlock* tnt);
    void RemoveDiggingTNT(IDiggingBlock* tnt);

    // One fixed step of the drop: the four passes (also called by FixedUpdate).
    void DropStep();

    bool isCheckEnable() const { return _isCheckEnable; }
    bool isInit() const { return _isInit; }
    size_t dropLockCount() const { return _dicDropLockedObjects.size(); }
    size_t standbyCount() const { return _standbySpecialBlocks.size(); }
    bool IsBoardSettled() const;

    void FixedUpdate() override;

private:
    static std::string LockKey(const engine::Object* holder);
    void SettleTest();
    void PlaceStandbySpecialBlocks();
    void HandOn();
    void BuildPassOrders(const MapDataManager* gravityMap);

    // A cell of a pass with the neighbours its tests read in the registry gravity reads: the
    // cell below (straight pass), or the cells below to the left and right (diagonal pass).
    // Each with the place its drop facts are kept (the registry's table, read in one sweep).
    struct PassCell {
        TileSlot* cell = nullptr;
        const TileSlot* first = nullptr;
        const TileSlot* second = nullptr;
        const TileSlot::DropFactsEntry* cellFacts = nullptr;
        const TileSlot::DropFactsEntry* firstFacts = nullptr;
        const TileSlot::DropFactsEntry* secondFacts = nullptr;
    };

    // One cell of each pass: what the pass does there, read from the cell's drop facts.
    static void StraightPassAt(const PassCell& pass, bool gravityMap);
    static void DiagonalPassAt(const PassCell& pass, bool gravityMap, engine::RandomGenerator& coins);
    static void MovementPassAt(const PassCell& pass);
    // The passes over every cell in pass order, or only over the cells the facts table names.
    void PassesOverEveryCell(bool gravityMap);
    void PassesOverFactsTable(DropFactsTable& table);

    MapDataManager* _mapDataManager = nullptr;
    std::vector<TileSlot*> allTiles;
    // The cells in the order of the straight and movement passes (columns, then rows bottom up)
    // and of the diagonal pass (rows top down, then columns), made from the registry once.
    std::vector<PassCell> _straightOrder;
    std::vector<PassCell> _diagonalOrder;
    size_t _orderedCellCount = 0;
    const MapDataManager* _orderedGravityMap = nullptr;
    // The table every pass cell and every neighbour it reads keeps its facts in, at its grid
    // index; none when they are kept apart (the passes then ask every cell).
    DropFactsTable* _factsTable = nullptr;
    // The straight pass's cells by grid index (col * 9 + row), for the walks over the table.
    std::array<const PassCell*, CellBits::kCells> _straightAt{};
    std::array<const PassCell*, CellBits::kCells> _diagonalAt{};
    std::unordered_map<std::string, int32_t> _dicDropLockedObjects;
    std::vector<engine::WeakRef<SpecialBlock>> _standbySpecialBlocks;
    std::vector<IDiggingBlock*> diggingTNTS;
    bool _isInit = false;
    bool _isCheckEnable = false;
};
