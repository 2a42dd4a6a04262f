#pragma once
// Gives every cell next to a match exactly one hit for the match beside it, however many cells
// of the match touch it. The cells of the match itself are not left out.
#include <vector>

#include "framework/services/Singleton.h"

class TileSlot;

class MatchingAroundObstacleController : public Singleton<MatchingAroundObstacleController> {
public:
    void Check(const std::vector<TileSlot*>& matchingSlots);
    const std::vector<TileSlot*>& around() const { return aroundTiles; }

private:
    std::vector<TileSlot*> aroundTiles;
    std::vector<TileSlot*> _neighbours;
};
