/*
 * Records the hammer action when the scene has a storage, plays the sound and hits the stored cell
 * once, doing nothing to a cell that no longer exists.
 */
#include "level/items/HardItemHammerController.h"

#include "board/effects/BoardSound.h"
#include "level/flow/BoardSceneContext.h"
#include "level/flow/IngameDataStorage.h"

void HardItemHammerController::Attack() {
    if (IngameDataStorage* storage = sceneContext ? sceneContext->state() : nullptr)
        storage->SaveBigqueryData(BIGQUERY_ACTION::USE_HAMMER);
    BoardSound::Play("zk_sfx_in_item_hammer");
    Hit(selectedSlot.Get());
}
