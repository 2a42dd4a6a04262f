#pragma once
// The drop facts of a registry's cells side by side (TileSlot::DropFacts), and the same facts as
// sets of cells, one per fact, so that each pass of the drop step walks only the cells it acts
// on. A cell told that its facts changed marks itself stale here; Sync reads the stale cells
// again, and every cell once a piece's life has ended anywhere since the last Sync (a recycled
// piece reads as gone).
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "board/model/CellBits.h"
#include "engine/core/Object.h"

class TileSlot;

// The kept facts of one cell and the life epoch they were read at (UINT64_MAX: to be read again).
struct DropFactsEntry {
    uint64_t epoch = UINT64_MAX;
    uint8_t facts = 0;
};

class DropFactsTable {
public:
    std::array<DropFactsEntry, CellBits::kCells> entries;

    // `cell` keeps its facts at `index` from now on.
    void Keep(size_t index, const TileSlot* cell);
    // `cell` is going: nothing is read of it any more.
    void Forget(size_t index, const TileSlot* cell);
    void MarkStale(size_t index) { _stale.Set(index); }
    // Whether the sets below still hold: nothing marked stale, no life ended since the last Sync.
    bool InSync() const { return !_stale.Any() && _syncedEpoch == engine::LifeEpoch(); }
    // Reads the stale cells again (every cell after a life ended) and brings the sets up to date.
    void Sync();

    // The cells whose facts hold `fact` (one TileSlot::DropFact bit), as of the last Sync.
    const CellBits& With(uint8_t fact) const { return _byFact[static_cast<size_t>(std::countr_zero(fact))]; }
    // The cells that carry a spawner, as of the last Sync.
    const CellBits& Spawners() const { return _spawners; }

private:
    std::array<const TileSlot*, CellBits::kCells> _cells{};
    std::array<CellBits, 8> _byFact;
    std::array<uint8_t, CellBits::kCells> _facts{};  // each cell's facts as the sets hold them
    CellBits _spawners;
    CellBits _kept;  // the indices a cell keeps its facts at
    CellBits _stale;
    uint64_t _syncedEpoch = UINT64_MAX;
};
