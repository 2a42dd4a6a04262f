#include "level/HardItemHammerController.h"

#include "board/BoardSound.h"

void HardItemHammerController::Attack() {
    // The analytics row USE_HAMMER is written here.
    BoardSound::Play("zk_sfx_in_item_hammer");
    Hit(selectedSlot.Get());
}
