/*
 * Checks a table of per-cell facts against the facts each cell works out afresh, and names the
 * first disagreement. An empty string means that all compared cells agree, or that the map has no
 * cells.
 */
#include "tests/support/DropFactsProbe.h"

#include <cstdint>
#include <vector>

#include "board/drops/DropFactsTable.h"
#include "board/model/CellBits.h"
#include "board/model/MapDataManager.h"
#include "board/tiles/TileSlot.h"

namespace testsupport {

std::string FirstWrongCellSet(const MapDataManager& map) {
    const std::vector<TileSlot*>& cells = map.GetAllSlots();
    if (cells.empty())
        return "";
    DropFactsTable* table = cells.front()->dropFactsTable();
    if (!table)
        return "no facts table";
    // Brings in pending changes first, so a difference is not merely an update still waiting.
    table->Sync();
    for (TileSlot* cell : cells) {
        // The index counts within the cell's own table, so it means nothing in another.
        if (cell->dropFactsTable() != table)
            continue;
        const size_t i = cell->dropFactsIndex();
        // Marks the cell stale, so that the next read recomputes.
        cell->DropFactsChanged();
        const uint8_t fresh = cell->DropFacts();
        const std::string where = std::to_string(cell->col()) + "_" + std::to_string(cell->row());
        for (int bit = 0; bit < 8; ++bit) {
            const uint8_t fact = static_cast<uint8_t>(1u << bit);
            // With fresh facts of 5, the sets for 1 and 4 must hold the cell and the others must
            // not.
            if (table->With(fact).Test(i) != ((fresh & fact) != 0))
                return where + " fact " + std::to_string(fact) + " set " +
                       std::to_string(table->With(fact).Test(i)) + " fresh " + std::to_string(fresh);
        }
        if (table->Spawners().Test(i) != (cell->blockSpawner != nullptr))
            return where + " spawner";
    }
    table->Sync();  // the cells read afresh above were marked stale
    return "";
}

}  // namespace testsupport
