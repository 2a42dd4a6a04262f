/*
 * Keeps pools by name and finds, for a despawned object, the pool that has it on record.
 */
#include "engine/core/PoolManager.h"

#include "engine/core/World.h"

namespace engine {

PoolManager& PoolManager::Current() {
    return World::Current().ServiceRef<PoolManager>();
}

SpawnPool& PoolManager::GetPool(const std::string& name, bool persistent) {
    // A new name gets an empty slot, filled at once; the pool is held by pointer, so references to
    // it survive later insertions.
    auto& slot = pools_[name];
    if (!slot)
        slot = std::make_unique<SpawnPool>(world_, name, persistent);
    return *slot;
}

SpawnPool* PoolManager::FindPool(const std::string& name) {
    auto it = pools_.find(name);
    return it == pools_.end() ? nullptr : it->second.get();
}

bool PoolManager::Despawn(GameObject* obj) {
    if (!obj)
        return false;
    for (auto& [name, pool] : pools_)
        if (pool->IsSpawned(obj))
            return pool->Despawn(obj);
    return false;
}

}  // namespace engine
