#pragma once
// One named pool of copies of templates (World::RegisterTemplate), kept under a group object of
// its own. Spawn hands out the oldest idle copy of a template, or makes one; Despawn takes it
// back: OnDespawned hooks, deactivate, move under the group object, and a new life for the
// object so that nothing of its previous life (WeakRefs, tweens, AddTo subscriptions, routines)
// reaches it again. A spawned copy gets back the local position, rotation and scale it was made
// with (the position given to Spawn replaces the position).
//
//   SpawnPool& blocks = PoolManager::Current().GetPool("Block");
//   blocks.Preload("Block_Red", 20);
//   GameObject* b = blocks.Spawn("Block_Red", {x, y, 0}, &board->transform());
//   blocks.Despawn(b);
//
// The group object of a persistent pool survives scene loads; that of any other pool goes with
// its scene, and the pool then starts empty in the next scene, making a new group object when
// next used. A copy spawned with no parent goes to the root of the group object's side: the
// active scene for a scene pool, the persistent objects for a persistent pool.
#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class World;

class SpawnPool {
public:
    SpawnPool(World& world, std::string name, bool persistent);
    SpawnPool(const SpawnPool&) = delete;
    SpawnPool& operator=(const SpawnPool&) = delete;

    const std::string& name() const { return name_; }
    bool persistent() const { return persistent_; }
    // The group object the idle copies wait under.
    GameObject* root();

    // Makes inactive copies ahead of time (they wake when first spawned) until the template has
    // `count` copies, idle and handed out together.
    void Preload(const std::string& templateName, int count);
    // nullptr when no template has the name.
    GameObject* Spawn(const std::string& templateName, Transform* parent = nullptr);
    GameObject* Spawn(const std::string& templateName, Vector3 localPosition, Transform* parent);
    // False (and nothing done) for an object this pool did not hand out or already took back, and
    // for one that is being destroyed. An object with a component waiting to be destroyed is
    // destroyed instead of pooled.
    bool Despawn(GameObject* obj);
    bool IsSpawned(const GameObject* obj) const;
    void DespawnAll();

    int IdleCount(const std::string& templateName) const;
    int SpawnedCount(const std::string& templateName) const;

    // One component's pool hooks, found before any of them runs (a hook may destroy or despawn
    // parts of the tree).
    struct PoolHook {
        WeakRef<Component> component;
        IPoolable* hook;
    };

private:
    // The hooks of a tree, in a list lent by the pool for the length of one spawn or despawn (a
    // hook may spawn or despawn again), so that a warm pool allocates nothing for them.
    struct HookList {
        HookList(SpawnPool& pool, GameObject* obj);
        ~HookList();
        HookList(const HookList&) = delete;
        HookList& operator=(const HookList&) = delete;
        std::vector<PoolHook> list;

    private:
        SpawnPool& pool_;
    };

    struct Copy {
        WeakRef<GameObject> ref;
        Vector3 position, euler, scale{1, 1, 1};
    };
    struct Spawned {
        std::string templateName;
        Copy copy;
    };

    GameObject* EnsureRoot();
    void Remember(InstanceId id, const std::string& templateName, const Copy& copy);
    Copy Make(const std::string& templateName);
    GameObject* SpawnImpl(const std::string& templateName, const Vector3* localPosition, Transform* parent);

    World& world_;
    std::string name_;
    bool persistent_;
    WeakRef<GameObject> root_, staging_;
    bool hadRoot_ = false;
    std::map<std::string, std::deque<Copy>> idle_;
    std::unordered_map<InstanceId, Spawned> spawned_;
    std::vector<std::unordered_map<InstanceId, Spawned>::node_type> spareNodes_;
    std::vector<std::vector<PoolHook>> spareHookLists_;
};

}  // namespace engine
