/*
 * Takes copies out of named pools and gives them back. The caller must remember the pool's name,
 * since Return looks the object up there.
 */
#include "framework/NwPoolManager.h"

#include "engine/PoolManager.h"
#include "engine/World.h"
#include "framework/SharedLog.h"

namespace VexaFramework {

engine::Transform* NwPoolManager::Get(const std::string& pool, const std::string& templateName) {
    engine::GameObject* copy = engine::PoolManager::Current().GetPool(pool).Spawn(templateName);
    if (!copy) {
        SharedLog::Error("NwPoolManager: pool " + pool + " has no template " + templateName);
        return nullptr;
    }
    return &copy->transform();
}

void NwPoolManager::Return(const std::string& pool, engine::GameObject* obj) {
    if (!obj)
        return;
    // An object the pool refuses is destroyed instead, so after Return the caller must treat it as
    // gone either way.
    if (!engine::PoolManager::Current().GetPool(pool).Despawn(obj)) {
        SharedLog::Warning("NwPoolManager: " + obj->name() + " did not come from the pool " + pool);
        obj->world()->Destroy(obj);
    }
}

}  // namespace VexaFramework
