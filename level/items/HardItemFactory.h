#pragma once
// Makes the behaviour object of one item use from the item's template (one per board scene,
// published when it wakes). The default templates bind each item id to its kind with the scene's
// timings; a scene may bind others through `itemPrefabs`.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "level/flow/BoardSceneContext.h"
#include "level/items/ItemIID.h"

class HardItemController;

class HardItemFactory : public engine::Component {
public:
    // The item factory of the board scene now running.
    static HardItemFactory* Instance() { return CurrentSceneService(&BoardSceneContext::itemFactory); }

    // Item id -> template name.
    std::unordered_map<int32_t, std::string> itemPrefabs = {
        {static_cast<int32_t>(Enum_ItemIID::Hammer), "HardItemHammer"},
        {static_cast<int32_t>(Enum_ItemIID::Rocket_V), "HardItemRowRemover"},
        {static_cast<int32_t>(Enum_ItemIID::Bomb), "HardItemBomb"},
        {static_cast<int32_t>(Enum_ItemIID::Rocket_H), "HardItemColRemover"}};

    // A new behaviour object under this factory's object; an id with no template throws DataError.
    HardItemController* GetItem(Enum_ItemIID id);

    // Registers the default item templates (once per process; later calls do nothing).
    static void RegisterDefaultTemplates();
};
