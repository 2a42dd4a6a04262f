/*
 * Works out the coins for a cleared level from the moves left, the special blocks still on the
 * board and the difficulty. The counts and the total are stored before the completion event goes
 * out, so its listeners can read both.
 */
#include "level/FinaleController.h"

#include "blocks/BlockBoomerang.h"
#include "blocks/BlockRocket.h"
#include "blocks/BlockTNT.h"
#include "blocks/BlockUFO.h"
#include "board/MapDataManager.h"
#include "board/TileSlot.h"
#include "data/DataManager.h"
#include "level/IngameDataStorage.h"

int32_t FinaleController::StartFinale() {
    // The places are boomerang, rocket, TNT, UFO, and the coin calculation gets them in this
    // order: two rockets and one TNT give {0, 2, 1, 0}. Other blocks are not counted.
    std::array<int32_t, 4> counts{0, 0, 0, 0};
    if (const MapDataManager* map = MapDataManager::Instance()) {
        for (TileSlot* cell : map->GetAllSpecialBlockTiles()) {
            Block* block = cell ? cell->connectedBlock() : nullptr;
            if (!block)
                continue;
            if (dynamic_cast<BlockBoomerang*>(block))
                ++counts[0];
            else if (dynamic_cast<BlockRocket*>(block))
                ++counts[1];
            else if (dynamic_cast<BlockTNT*>(block))
                ++counts[2];
            else if (dynamic_cast<BlockUFO*>(block))
                ++counts[3];
        }
    }
    remainSpecialBlocks = counts;
    IngameDataStorage* storage = IngameDataStorage::Instance();
    const int32_t moves = storage ? storage->moveCount.Value() : 0;
    const int32_t difficulty = storage ? storage->loadedLevelData.difficulty : 0;
    // A table set on this controller takes precedence over the global one.
    const GameInfoContainer& info = gameInfo ? *gameInfo : DataManager::GameInfo();
    const int32_t step = partyTimeStep ? partyTimeStep() : 0;
    const int32_t coins = info.GetGameClearCoin(moves, counts, difficulty, step);
    if (storage)
        storage->totalCoin = coins;
    DispatchEvent(ON_COMPLETE_FINALE);
    return coins;
}
