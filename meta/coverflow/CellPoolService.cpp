/*
 * Makes a carousel card by looking up its registered template name and building it under the given
 * owner, and throws when no card results.
 */
#include "meta/coverflow/CellPoolService.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/TextFormat.h"
#include "meta/coverflow/UICoverflowCellBase.h"

namespace CoverFlow {

UICoverflowCellBase* CellPoolService::CreateCell(const std::string& name, engine::Transform* owner) {
    auto found = dicPrefabs.find(name);
    if (found == dicPrefabs.end())
        throw std::runtime_error(engine::TextFormat::Format("No Prefab registered for {0}", name));
    engine::GameObject* made = engine::World::Current().Instantiate(found->second, owner);
    UICoverflowCellBase* cell = made ? made->GetComponent<UICoverflowCellBase>() : nullptr;
    if (!cell) {
        // The template built an object without a card component. It is destroyed before the throw,
        // so no stray object stays under the owner.
        if (made)
            engine::Destroy(made);
        throw std::runtime_error(engine::TextFormat::Format("No Prefab registered for {0}", name));
    }
    cell->SetActive(true, owner);
    return cell;
}

}  // namespace CoverFlow
