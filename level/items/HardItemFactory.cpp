/*
 * Turns an item id into a live behaviour object. RegisterDefaultTemplates stores a recipe per
 * template name, and GetItem looks the id up in itemPrefabs and instantiates the recipe under the
 * factory's own object. The default templates must be registered before the first GetItem that
 * relies on them.
 */
#include "level/items/HardItemFactory.h"

#include "data/defines/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "level/items/HardItemBombController.h"
#include "level/items/HardItemColRemoverController.h"
#include "level/items/HardItemHammerController.h"
#include "level/items/HardItemRowRemoverController.h"

namespace {

template <class T>
void RegisterItem(const std::string& name, const std::string& effect, float attackStart, float effectEnd) {
    engine::World::RegisterTemplate(name, [effect, attackStart, effectEnd](engine::GameObject& go) {
        auto* item = go.AddComponent<T>();
        item->effectPrefab_saltmere = effect;
        item->attack_start_time = attackStart;
        item->effect_end_time = effectEnd;
    });
}

}  // namespace

void HardItemFactory::RegisterDefaultTemplates() {
    // The hammer's template stands for the whole set: once it exists, none of the registrations
    // below run.
    if (engine::World::HasTemplate("HardItemHammer"))
        return;
    RegisterItem<HardItemHammerController>("HardItemHammer", "FX_IngameItem_Hammer", 0.5f, 1.0f);
    // The line items end on their own USE_DURATION and do not read effect_end_time, so changing
    // this 1.633 alone does not move their end.
    RegisterItem<HardItemRowRemoverController>("HardItemRowRemover", "FX_IngameItem_Drill", 0.3f, 1.633f);
    // The bomb's effect ends one second before its end time.
    RegisterItem<HardItemBombController>("HardItemBomb", "FX_IngameItem_Bomb", 0.5f, 2.3f);
    RegisterItem<HardItemColRemoverController>("HardItemColRemover", "FX_IngameItem_Vacuum", 0.3f, 1.633f);
}

HardItemController* HardItemFactory::GetItem(Enum_ItemIID id) {
    auto it = itemPrefabs.find(static_cast<int32_t>(id));
    if (it == itemPrefabs.end())
        throw DataError("item templates", ToString(id), "no item template is bound to this item");
    engine::GameObject* go = gameObject()->world()->Instantiate(it->second, &gameObject()->transform());
    HardItemController* item = go ? go->GetComponent<HardItemController>() : nullptr;
    // An object without an item behaviour is destroyed before the throw, so it does not stay
    // behind under the factory.
    if (!item) {
        if (go)
            engine::Destroy(go);
        throw DataError("item templates", it->second, "the template makes no item behaviour");
    }
    return item;
}
