/*
 * Keeps a queue of idle copies for each known template and a record of each copy handed out from
 * one. Spawn takes the oldest live idle copy or builds a new one, and writes the record; Recycle
 * needs that record to learn which queue the copy returns to. A template becomes known through
 * CreatePool, so copies spawned before that carry no record and are destroyed when recycled.
 */
#include "framework/services/ObjectPool.h"

#include "framework/services/SharedLog.h"

namespace VexaFramework::Pooling {

using engine::GameObject;
using engine::Transform;
using engine::WeakRef;

ObjectPool* ObjectPool::Instance() {
    // A pool whose destruction was requested can still be reachable through the reference, hence
    // the second test.
    if (ObjectPool* live = _instance.Get(); live && !live->destroyed())
        return live;
    engine::World& world = engine::World::Current();
    if (ObjectPool* found = world.FindObjectOfType<ObjectPool>()) {
        _instance = found;
        return found;
    }
    GameObject* holder = GameObject::Create("ObjectPool");
    holder->transform().set_localPosition({});
    holder->transform().set_localEulerAngles({});
    holder->transform().set_localScale({1, 1, 1});
    ObjectPool* made = holder->AddComponent<ObjectPool>();
    _instance = made;
    return made;
}

void ObjectPool::Awake() {
    _instance = this;
    if (TheStartupPoolMode == StartupPoolMode::Awake)
        CreateStartupPools();
}

void ObjectPool::Start() {
    if (TheStartupPoolMode == StartupPoolMode::Start)
        CreateStartupPools();
}

void ObjectPool::CreateStartupPools() {
    if (_startupPoolsCreated)
        return;
    // Set before the loop, so a nested or later call, whether from Awake, Start or by hand, makes
    // nothing twice.
    _startupPoolsCreated = true;
    for (const StartupPool& pool : StartupPools) CreatePool(pool.Prefab, pool.Size);
}

Transform* ObjectPool::Staging() {
    // Copies are built under an inactive object so that none of their components wakes before
    // the copy is first handed out.
    if (!staging_) {
        GameObject* s = GameObject::Create("ObjectPool.staging", transform());
        s->SetActive(false);
        staging_ = s;
    }
    return &staging_->transform();
}

GameObject* ObjectPool::MakeCopy(const std::string& prefab, Transform* parent) {
    GameObject* copy = gameObject()->world()->Instantiate(prefab, parent);
    if (!copy)
        SharedLog::Error("ObjectPool: no template named " + prefab);
    return copy;
}

void ObjectPool::CreatePool(const std::string& prefab, int32_t initialPoolSize) {
    if (prefab.empty() || IsKnown(prefab))
        return;
    // Indexing makes the entry even for size 0, and that alone makes the template known: after a
    // call with 0, Spawn builds each first copy on demand and Recycle keeps it. A name with no
    // template also stays known, with an empty queue.
    auto& idle = _pooledObjects[prefab];
    for (int32_t i = 0; i < initialPoolSize; ++i) {
        GameObject* copy = MakeCopy(prefab, Staging());
        if (!copy)
            return;
        // Switched off before leaving the inactive staging parent; the other order would let the
        // copy wake under the pool's object.
        copy->SetActive(false);
        copy->transform().SetParent(transform(), false);
        idle.emplace_back(copy);
    }
}

GameObject* ObjectPool::Spawn(const std::string& prefab, engine::Vector3 position, engine::Vector3 rotation,
                              Transform* parent) {
    auto known = _pooledObjects.find(prefab);
    if (known == _pooledObjects.end()) {
        GameObject* copy = MakeCopy(prefab, parent);
        if (!copy)
            return nullptr;
        copy->transform().set_localPosition(position);
        copy->transform().set_localEulerAngles(rotation);
        return copy;
    }
    auto& idle = known->second;
    GameObject* copy = nullptr;
    // Entries whose object died while idle are dropped on the way. With a queue of dead, live,
    // live, the first two are popped, the second is used and the third stays.
    while (!idle.empty() && !copy) {
        WeakRef<GameObject> front = idle.front();
        idle.pop_front();
        if (front && !front->destroyed())
            copy = front.Get();
    }
    if (copy) {
        // Placed while still inactive, so components are enabled with the copy already at its
        // final parent, position and rotation.
        copy->transform().SetParent(parent, true);
        copy->transform().set_localPosition(position);
        copy->transform().set_localEulerAngles(rotation);
        copy->SetActive(true);
    } else {
        copy = MakeCopy(prefab, parent);
        if (!copy)
            return nullptr;
        copy->transform().set_localPosition(position);
        copy->transform().set_localEulerAngles(rotation);
    }
    // Keyed by instance id; assignment replaces a stale record left under the same id by a copy
    // that was destroyed without Recycle.
    _spawnedObjects[copy->GetInstanceID()] = SpawnRecord{WeakRef<GameObject>(copy), prefab};
    return copy;
}

void ObjectPool::Recycle(GameObject* obj) {
    if (!obj)
        return;
    auto it = _spawnedObjects.find(obj->GetInstanceID());
    // The id alone is not enough: the weak reference must still lead to this object. A copy
    // recycled twice has no record the second time and is destroyed; its idle entry is then
    // skipped by Spawn.
    if (it == _spawnedObjects.end() || it->second.object.Get() != obj) {
        if (it != _spawnedObjects.end())
            _spawnedObjects.erase(it);
        gameObject()->world()->Destroy(obj);
        return;
    }
    // The name is moved out first because erasing the record destroys it.
    std::string prefab = std::move(it->second.prefab);
    _spawnedObjects.erase(it);
    obj->SetActive(false);
    obj->transform().SetParent(transform(), true);
    // Must come after SetActive, so components are disabled in the old life, and before the queue
    // entry is made: a weak reference taken earlier would read null and Spawn would discard the
    // copy.
    obj->BumpGenerationRecursive();
    _pooledObjects[prefab].emplace_back(obj);
}

size_t ObjectPool::IdleCount(const std::string& prefab) const {
    auto it = _pooledObjects.find(prefab);
    if (it == _pooledObjects.end())
        return 0;
    size_t n = 0;
    for (const auto& ref : it->second)
        if (ref && !ref->destroyed())
            ++n;
    return n;
}

bool ObjectPool::IsSpawned(const GameObject* obj) const {
    if (!obj)
        return false;
    auto it = _spawnedObjects.find(obj->GetInstanceID());
    return it != _spawnedObjects.end() && it->second.object.Get() == obj;
}

}  // namespace VexaFramework::Pooling
