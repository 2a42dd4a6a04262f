/*
 * Serves spawn and return requests from two named pools, keeping their addresses for the current
 * world. Get and Return both go through Pool, which drops those addresses when the current
 * PoolManager changes.
 */
#include "framework/services/NwPoolManager.h"

#include "engine/core/PoolManager.h"
#include "engine/core/World.h"
#include "framework/services/SharedLog.h"

namespace VexaFramework {

engine::SpawnPool& NwPoolManager::Pool(const std::string& pool) {
    engine::PoolManager& pools = engine::PoolManager::Current();
    // Must run before the slots are read: after a change of world both pointers belong to the old
    // one's pools, so they are cleared and found again by name.
    if (&pools != _poolsOf) {
        _poolsOf = &pools;
        _blockPool = _effectPool = nullptr;
    }
    // A world's pools live as long as the world; the two of the board are kept by address.
    engine::SpawnPool** slot =
        pool == BLOCK_POOL_NAME ? &_blockPool : (pool == EFFECT_POOL_NAME ? &_effectPool : nullptr);
    if (!slot)
        return pools.GetPool(pool);
    if (!*slot)
        *slot = &pools.GetPool(pool);
    return **slot;
}

engine::Transform* NwPoolManager::Get(const std::string& pool, const std::string& templateName) {
    engine::GameObject* copy = Pool(pool).Spawn(templateName);
    if (!copy) {
        SharedLog::Error("NwPoolManager: pool " + pool + " has no template " + templateName);
        return nullptr;
    }
    return &copy->transform();
}

void NwPoolManager::Return(const std::string& pool, engine::GameObject* obj) {
    if (!obj)
        return;
    // A refused object is destroyed through its own world, which need not be the current one.
    if (!Pool(pool).Despawn(obj)) {
        SharedLog::Warning("NwPoolManager: " + obj->name() + " did not come from the pool " + pool);
        obj->world()->Destroy(obj);
    }
}

}  // namespace VexaFramework
