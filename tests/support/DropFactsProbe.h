#pragma once
// What the drop step knows of the cells against what the cells say, for tests.
#include <string>

class MapDataManager;

namespace testsupport {

// Brings the registry's sets of cells (DropFactsTable) up to date with what they were told
// changed, then holds every set against each cell's facts read afresh; the first cell and fact
// that differ, described, or empty when all agree. Changes nothing on the board.
std::string FirstWrongCellSet(const MapDataManager& map);

}  // namespace testsupport
