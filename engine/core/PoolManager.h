#pragma once
// The named pools of one world (one manager per world, made on first use).
//
//   PoolManager::Current().GetPool("Effect").Spawn("FX_Block_W", {0, 0, 0}, &cell->transform());
//   PoolManager::Current().Despawn(effect);   // into whichever pool handed it out
#include <map>
#include <memory>
#include <string>

#include "engine/core/SpawnPool.h"

namespace engine {

class World;

class PoolManager {
public:
    explicit PoolManager(World& world) : world_(world) {}
    PoolManager(const PoolManager&) = delete;
    PoolManager& operator=(const PoolManager&) = delete;

    // The current world's manager.
    static PoolManager& Current();

    // The pool of that name, made on first use; `persistent` counts only then.
    SpawnPool& GetPool(const std::string& name, bool persistent = false);
    SpawnPool* FindPool(const std::string& name);
    // Despawns into the pool that handed the object out; false when no pool did.
    bool Despawn(GameObject* obj);

private:
    World& world_;
    std::map<std::string, std::unique_ptr<SpawnPool>> pools_;
};

}  // namespace engine
