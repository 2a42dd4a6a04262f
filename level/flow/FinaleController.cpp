/*
 * Turns the special pieces still on the board into the clear coins of a win, in one synchronous
 * call. StartFinale counts the pieces by kind, passes the counts to the game data with the
 * remaining moves, the difficulty and the party-time step, stores the total and then signals.
 * Without a board or level state the inputs they would give are zero, and the coins are still
 * worked out.
 */
#include "level/flow/FinaleController.h"

#include "board/model/Block.h"
#include "board/model/MapDataManager.h"
#include "board/tiles/TileSlot.h"
#include "data/DataManager.h"
#include "level/flow/IngameDataStorage.h"

int32_t FinaleController::StartFinale() {
    // The order is boomerang, rocket, TNT, UFO, and GetGameClearCoin receives it as it is. Two
    // rockets and one TNT left over give {0, 2, 1, 0}.
    std::array<int32_t, 4> counts{0, 0, 0, 0};
    if (const MapDataManager* map = MapDataManager::Instance()) {
        for (TileSlot* cell : map->GetAllSpecialBlockTiles()) {
            Block* block = cell ? cell->connectedBlock() : nullptr;
            if (!block)
                continue;
            // The single pieces only: a combination has a kind of its own.
            switch (block->Kind()) {
                case PIECE_KIND::BOOMERANG:
                    ++counts[0];
                    break;
                case PIECE_KIND::ROCKET:
                    ++counts[1];
                    break;
                case PIECE_KIND::TNT:
                    ++counts[2];
                    break;
                case PIECE_KIND::UFO:
                    ++counts[3];
                    break;
                default:
                    break;
            }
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
    // Raised last, so that a listener already finds the counts and the stored coin total.
    ON_COMPLETE_FINALE.Emit();
    return coins;
}
