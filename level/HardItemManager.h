#pragma once
// In-level items as touch input sees them: a released cell in the item state goes to UseItem.
// Until the items come with level play no item is ever selected, so a use does nothing.
#include "engine/Component.h"
#include "level/IController.h"

class TileSlot;

class HardItemManager : public engine::Component, public IController {
public:
    void Init() override {}
    void LevelStart() override {}
    void LevelFinish() override {}
    void UseItem(TileSlot* cell) {}
};
