#include "level/flow/FinaleController.h"

#include "blocks/special/BlockBoomerang.h"
#include "blocks/special/BlockRocket.h"
#include "blocks/special/BlockTNT.h"
#include "blocks/special/BlockUFO.h"
#include "board/model/MapDataManager.h"
#include "board/tiles/TileSlot.h"
#include "data/DataManager.h"
#include "level/flow/IngameDataStorage.h"

int32_t FinaleController::StartFinale() {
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
    const GameInfoContainer& info = gameInfo ? *gameInfo : DataManager::GameInfo();
    const int32_t step = partyTimeStep ? partyTimeStep() : 0;
    const int32_t coins = info.GetGameClearCoin(moves, counts, difficulty, step);
    if (storage)
        storage->totalCoin = coins;
    ON_COMPLETE_FINALE.Emit();
    return coins;
}
