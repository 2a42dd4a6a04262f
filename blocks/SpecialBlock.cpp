/*
 * Puts a special block on the board once its placing effect has ended. The piece that already
 * occupies the target cell is dealt with first, by kind, then this block takes the cell, a match
 * is looked for and the drop step is started.
 */
#include "blocks/SpecialBlock.h"

#include "blocks/BlockObstacle.h"
#include "blocks/BlockTNT.h"
#include "blocks/BlockUFO.h"
#include "board/DropController.h"
#include "board/MapDataManager.h"
#include "board/TileSlot.h"
#include "engine/GameObject.h"

void SpecialBlock::PlaceOnBoard() {
    gameObject()->SetActive(true);
}

void SpecialBlock::PlaceEffectComplete() {
    gameObject()->SetActive(true);
    ShowIcon();
    MapDataManager* map = MapDataManager::Instance();
    TileSlot* cell = map ? map->getTileSlot(col, row) : nullptr;
    if (cell) {
        Block* there = cell->connectedBlock();
        if (auto* tnt = dynamic_cast<BlockTNT*>(there)) {
            // A TNT that is no longer idle is left to the run it has already begun.
            if (tnt->currentState == BLOCK_STATE::IDLE)
                tnt->ForceOneStepBoomAndDestory();
        } else if (auto* ufo = dynamic_cast<BlockUFO*>(there)) {
            ufo->ForceAttack();
        } else if (dynamic_cast<BlockObstacle*>(there)) {
            // Taken off the board without a hit and without counting a goal.
            cell->DestroyBlock();
        } else if (there) {
            cell->OnDamageBy(this);
        }
        cell->AddBlock(this);
        cell->ComboCheck();
        if (DropController* drop = DropController::Instance())
            drop->execute({});
    }
    // Outside the cell branch, so this block's drop lock is released even when there is no map or
    // cell.
    if (DropController* drop = DropController::Instance())
        drop->RemoveDropLockObject(this);
}
