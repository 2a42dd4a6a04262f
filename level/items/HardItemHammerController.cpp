#include "level/items/HardItemHammerController.h"

#include "board/effects/BoardSound.h"
#include "level/flow/IngameDataStorage.h"

void HardItemHammerController::Attack() {
    if (IngameDataStorage* storage = IngameDataStorage::Instance())
        storage->SaveBigqueryData(BIGQUERY_ACTION::USE_HAMMER);
    BoardSound::Play("zk_sfx_in_item_hammer");
    Hit(selectedSlot.Get());
}
