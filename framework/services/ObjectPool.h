#pragma once
// The framework's own pool of scene objects, keyed by template name (popups, UI effects, lobby
// particles). Idle copies wait as inactive children of the pool's object, oldest first. A copy
// handed out by a known template's pool goes back into it on Recycle; anything else is destroyed.
// Recycling starts a new life of the copy (its WeakRefs read null, and the listeners, timers and
// tweens bound to it end), after its components have been disabled in the old one.
//
// The pool in use is the stored one, else the first found in the scene, else a new object
// "ObjectPool" at the scene's root; it is not kept across scene loads.
//
//   ObjectPoolExtensions::CreatePool("FX_Coin", 8);
//   GameObject* fx = ObjectPoolExtensions::Spawn("FX_Coin", {0, 1, 0}, canvas->transform());
//   ObjectPoolExtensions::Recycle(fx);
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"

namespace VexaFramework::Pooling {

enum class StartupPoolMode : int32_t { Awake = 0, Start = 1, CallManually = 2 };

struct StartupPool {
    std::string Prefab;  // template name
    int32_t Size = 0;
};

class ObjectPool : public engine::Component {
public:
    static ObjectPool* Instance();

    void Awake() override;
    void Start() override;
    // Makes the startup pools once per pool object.
    void CreateStartupPools();

    void CreatePool(const std::string& prefab, int32_t initialPoolSize);
    engine::GameObject* Spawn(const std::string& prefab, engine::Vector3 position, engine::Vector3 rotation,
                              engine::Transform* parent);
    void Recycle(engine::GameObject* obj);

    bool IsKnown(const std::string& prefab) const { return _pooledObjects.count(prefab) > 0; }
    // Live idle copies of a template.
    size_t IdleCount(const std::string& prefab) const;
    bool IsSpawned(const engine::GameObject* obj) const;

    static inline std::vector<engine::GameObject*> TempList;
    std::vector<StartupPool> StartupPools;
    StartupPoolMode TheStartupPoolMode = StartupPoolMode::Awake;

private:
    struct SpawnRecord {
        engine::WeakRef<engine::GameObject> object;
        std::string prefab;
    };
    engine::GameObject* MakeCopy(const std::string& prefab, engine::Transform* parent);
    engine::Transform* Staging();

    static inline engine::WeakRef<ObjectPool> _instance;
    std::map<std::string, std::deque<engine::WeakRef<engine::GameObject>>> _pooledObjects;
    std::unordered_map<engine::InstanceId, SpawnRecord> _spawnedObjects;
    bool _startupPoolsCreated = false;
    engine::WeakRef<engine::GameObject> staging_;
};

class ObjectPoolExtensions {
public:
    static void CreatePool(const std::string& prefab, int32_t initialPoolSize) {
        ObjectPool::Instance()->CreatePool(prefab, initialPoolSize);
    }
    // A copy at local `position` under `parent`, active.
    static engine::GameObject* Spawn(const std::string& prefab, engine::Vector3 position,
                                     engine::Transform* parent) {
        return ObjectPool::Instance()->Spawn(prefab, position, {}, parent);
    }
    static engine::GameObject* Spawn(const std::string& prefab) { return Spawn(prefab, {}, nullptr); }
    // The component T of the copy (null when the copy has none).
    template <class T>
    static T* Spawn(const std::string& prefab, engine::Vector3 position, engine::Transform* parent) {
        engine::GameObject* copy = Spawn(prefab, position, parent);
        return copy ? copy->GetComponent<T>() : nullptr;
    }
    static void Recycle(engine::GameObject* obj) { ObjectPool::Instance()->Recycle(obj); }
    static void Recycle(engine::Component* c) {
        if (c)
            Recycle(c->gameObject());
    }
};

}  // namespace VexaFramework::Pooling
