#include "board/drops/MatchingAroundObstacleController.h"

#include <algorithm>
#include <array>

#include "board/model/MapDataManager.h"
#include "board/tiles/TileSlot.h"

void MatchingAroundObstacleController::Check(const std::vector<TileSlot*>& matchingSlots) {
    aroundTiles.clear();
    MapDataManager* map = MapDataManager::Instance();
    if (!map)
        return;
    for (TileSlot* cell : matchingSlots) {
        map->getTileSlot4Dir(cell, _neighbours);
        for (TileSlot* n : _neighbours)
            if (std::find(aroundTiles.begin(), aroundTiles.end(), n) == aroundTiles.end())
                aroundTiles.push_back(n);
    }
    // A hit may change the board (an obstacle breaks); walk a copy of the list as it stood.
    std::array<TileSlot*, 81> cells{};
    const size_t count = std::min(aroundTiles.size(), cells.size());
    std::copy_n(aroundTiles.begin(), count, cells.begin());
    for (size_t i = 0; i < count; ++i) cells[i]->OnMatchingAround();
}
