/*
 * Turns what single cells report into one set of cells per drop fact. Keep and MarkStale merely
 * note an index to be read; Sync later asks those cells and corrects the sets, while Forget clears
 * its index at once.
 */
#include "board/drops/DropFactsTable.h"

#include <bit>

#include "board/tiles/TileSlot.h"
#include "engine/core/Object.h"

void DropFactsTable::Keep(size_t index, const TileSlot* cell) {
    if (index >= CellBits::kCells)
        return;
    _cells[index] = cell;
    _kept.Set(index);
    _stale.Set(index);
}

void DropFactsTable::Forget(size_t index, const TileSlot* cell) {
    // A cell that goes after another took over its index must not wipe the newcomer's entry.
    if (index >= CellBits::kCells || _cells[index] != cell)
        return;
    _cells[index] = nullptr;
    _kept.Assign(index, false);
    _stale.Assign(index, false);
    for (CellBits& bits : _byFact) bits.Assign(index, false);
    _facts[index] = 0;
    _spawners.Assign(index, false);
}

void DropFactsTable::Sync() {
    if (_syncedEpoch != engine::LifeEpoch()) {
        _stale = _kept;
        _syncedEpoch = engine::LifeEpoch();
    }
    for (size_t i = _stale.Next(0); i != CellBits::kNone; i = _stale.Next(i + 1)) {
        const TileSlot* cell = _cells[i];
        const uint8_t facts = cell->DropFacts();
        // Most cells told of a change read as they did: only the facts that differ move.
        for (uint8_t changed = facts ^ _facts[i]; changed; changed &= static_cast<uint8_t>(changed - 1))
            _byFact[static_cast<size_t>(std::countr_zero(changed))].Flip(i);
        // Stored after the flips, which need the old value: 0b0110 kept and 0b0101 read flips sets
        // 0 and 1.
        _facts[i] = facts;
        _spawners.Assign(i, cell->blockSpawner != nullptr);
    }
    _stale.Clear();
}
