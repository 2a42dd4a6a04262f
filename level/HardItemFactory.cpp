/*
 * Registers the templates of four in-level items, each pairing a behaviour class with its effect
 * and timings, and creates items from templates by id. GetItem looks the template name up in
 * itemPrefabs and places the new object under the factory's own transform; it returns a working
 * item or throws DataError, never null.
 */
#include "level/HardItemFactory.h"

#include "data/DataError.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "level/HardItemBombController.h"
#include "level/HardItemColRemoverController.h"
#include "level/HardItemHammerController.h"
#include "level/HardItemRowRemoverController.h"

namespace {

template <class T>
void RegisterItem(const std::string& name, const std::string& effect, float attackStart, float effectEnd) {
    // The values are captured by copy because the function is kept and runs when an object is
    // made, after this call has ended.
    engine::World::RegisterTemplate(name, [effect, attackStart, effectEnd](engine::GameObject& go) {
        auto* item = go.AddComponent<T>();
        item->effectPrefab_saltmere = effect;
        item->attack_start_time = attackStart;
        item->effect_end_time = effectEnd;
    });
}

}  // namespace

void HardItemFactory::RegisterDefaultTemplates() {
    // The hammer stands for the whole set: if it is registered, the other three are taken to be as
    // well.
    if (engine::World::HasTemplate("HardItemHammer"))
        return;
    RegisterItem<HardItemHammerController>("HardItemHammer", "FX_IngameItem_Hammer", 0.5f, 1.0f);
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
