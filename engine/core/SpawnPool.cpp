/*
 * Hands out copies of templates and takes them back for reuse. A copy is either in the idle queue
 * of its template or in the spawned records, keyed by instance id. Spawn takes an idle copy or has
 * Make build one, restores its placement, records it, activates it and calls the spawn hooks;
 * Despawn goes the other way and ends the copy's life for old handles. Activation and hooks can
 * run code that despawns or destroys the object, so it is checked again after them.
 */
#include "engine/core/SpawnPool.h"

#include <vector>

#include "engine/core/IPoolable.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Every pool hook of the tree, active or not, in hierarchy order: an object's own components,
// then its children's.
void CollectPoolHooks(GameObject* obj, std::vector<SpawnPool::PoolHook>& out) {
    for (auto& c : obj->components())
        if (IPoolable* hook = c->poolHook(); hook && !c->destroyed())
            out.push_back({WeakRef<Component>(c.get()), hook});
    Transform& t = obj->transform();
    for (int i = 0; i < t.childCount(); ++i) CollectPoolHooks(t.GetChild(i)->gameObject(), out);
}

// One component or child awaiting destruction anywhere in the tree is enough to keep the object
// from being reused.
bool HasPendingDestroy(const GameObject* obj) {
    if (obj->destroyed())
        return true;
    for (auto& c : obj->components())
        if (c->destroyed())
            return true;
    for (int i = 0; i < obj->transform().childCount(); ++i)
        if (HasPendingDestroy(obj->transform().GetChild(i)->gameObject()))
            return true;
    return false;
}
}  // namespace

SpawnPool::SpawnPool(World& world, std::string name, bool persistent)
    : world_(world), name_(std::move(name)), persistent_(persistent) {}

// Borrows a spare list, which the destructor gives back emptied but with its storage. A hook that
// spawns or despawns in turn gets a list of its own, so the outer loop is undisturbed.
SpawnPool::HookList::HookList(SpawnPool& pool, GameObject* obj) : pool_(pool) {
    if (!pool.spareHookLists_.empty()) {
        list = std::move(pool.spareHookLists_.back());
        pool.spareHookLists_.pop_back();
    }
    CollectPoolHooks(obj, list);
}

SpawnPool::HookList::~HookList() {
    list.clear();
    pool_.spareHookLists_.push_back(std::move(list));
}

GameObject* SpawnPool::root() {
    return EnsureRoot();
}

GameObject* SpawnPool::EnsureRoot() {
    GameObject* r = root_.Get();
    if (r && !r->destroyed())
        return r;
    if (hadRoot_) {
        // The scene that held the group object is gone, and the copies with it.
        idle_.clear();
        spawned_.clear();
    }
    r = world_.CreateObject("[Pool] " + name_, nullptr);
    if (persistent_)
        world_.DontDestroyOnLoad(r);
    GameObject* staging = world_.CreateObject("staging", &r->transform());
    staging->SetActive(false);
    root_ = WeakRef<GameObject>(r);
    staging_ = WeakRef<GameObject>(staging);
    hadRoot_ = true;
    return r;
}

SpawnPool::Copy SpawnPool::Make(const std::string& templateName) {
    GameObject* r = EnsureRoot();
    // Built under an inactive object so that nothing wakes before it is placed and spawned.
    GameObject* obj = world_.Instantiate(templateName, &staging_->transform());
    if (!obj)
        return {};
    // Turned off itself, because the inactive staging parent no longer holds it back after the
    // move below.
    obj->SetActive(false);
    Transform& t = obj->transform();
    Copy c{WeakRef<GameObject>(obj), t.localPosition(), t.localEulerAngles(), t.localScale()};
    t.SetParent(&r->transform(), false);
    return c;
}

void SpawnPool::Preload(const std::string& templateName, int count) {
    EnsureRoot();
    if (!World::HasTemplate(templateName))
        return;
    auto& idle = idle_[templateName];
    // The count is a total, spawned copies included: with 2 spawned and 1 idle, a count of 5 makes
    // 2 more.
    int have = SpawnedCount(templateName) + IdleCount(templateName);
    for (; have < count; ++have) {
        Copy c = Make(templateName);
        if (!c.ref)
            return;
        idle.push_back(std::move(c));
    }
}

GameObject* SpawnPool::Spawn(const std::string& templateName, Transform* parent) {
    return SpawnImpl(templateName, nullptr, parent);
}

GameObject* SpawnPool::Spawn(const std::string& templateName, Vector3 localPosition, Transform* parent) {
    return SpawnImpl(templateName, &localPosition, parent);
}

GameObject* SpawnPool::SpawnImpl(const std::string& templateName, const Vector3* localPosition,
                                 Transform* parent) {
    // Comes before the reference below is taken, since a lost root clears idle_ and would leave
    // that reference dangling.
    EnsureRoot();
    auto& idle = idle_[templateName];
    Copy c;
    while (!idle.empty()) {
        Copy front = std::move(idle.front());
        idle.pop_front();
        // Idle copies that were destroyed from outside are dropped here, oldest first.
        if (GameObject* o = front.ref.Get(); o && !o->destroyed()) {
            c = std::move(front);
            break;
        }
    }
    if (!c.ref)
        c = Make(templateName);
    GameObject* obj = c.ref.Get();
    if (!obj)
        return nullptr;

    Transform& t = obj->transform();
    t.SetParent(parent, false);
    t.set_localPosition(localPosition ? *localPosition : c.position);
    t.set_localEulerAngles(c.euler);
    t.set_localScale(c.scale);
    // Recorded before activation, so code that wakes with the object can already despawn it. The
    // record keeps the template's placement, not the position asked for, so the next spawn starts
    // from the same values.
    Remember(obj->GetInstanceID(), templateName, c);
    WeakRef<GameObject> ref(obj);
    obj->SetActive(true);
    if (!ref || obj->destroyed())
        return nullptr;
    HookList hooks(*this, obj);
    // An earlier hook may have despawned or destroyed the object, so every round asks again.
    for (const PoolHook& h : hooks.list)
        if (Component* comp = h.component.Get(); comp && !comp->destroyed() && IsSpawned(obj))
            h.hook->OnSpawned();
    return ref.Get();
}

bool SpawnPool::IsSpawned(const GameObject* obj) const {
    if (!obj)
        return false;
    auto it = spawned_.find(obj->GetInstanceID());
    // The id finds the record, but the handle must also still read as this object: a copy recycled
    // outside the pool no longer counts.
    return it != spawned_.end() && it->second.copy.ref.Get() == obj;
}

void SpawnPool::Remember(InstanceId id, const std::string& templateName, const Copy& copy) {
    if (spareNodes_.empty()) {
        spawned_[id] = Spawned{templateName, copy};
        return;
    }
    // A node of an earlier record, with its text's storage: a warm pool allocates nothing here.
    auto node = std::move(spareNodes_.back());
    spareNodes_.pop_back();
    node.key() = id;
    node.mapped().templateName = templateName;
    node.mapped().copy = copy;
    // An existing record makes insert hand the node back unplaced; its contents then replace the
    // old record.
    auto placed = spawned_.insert(std::move(node));
    if (!placed.inserted)
        placed.position->second = std::move(placed.node.mapped());
}

bool SpawnPool::Despawn(GameObject* obj) {
    if (!obj)
        return false;
    auto it = spawned_.find(obj->GetInstanceID());
    if (it == spawned_.end() || it->second.copy.ref.Get() != obj)
        return false;
    // The record goes before the hooks run, so a hook that despawns the same object again just
    // gets false.
    auto node = spawned_.extract(it);
    Spawned record = std::move(node.mapped());
    spareNodes_.push_back(std::move(node));
    if (obj->destroyed())
        return false;

    WeakRef<GameObject> ref(obj);
    {
        HookList hooks(*this, obj);
        for (const PoolHook& h : hooks.list)
            if (Component* comp = h.component.Get(); comp && !comp->destroyed())
                h.hook->OnDespawned();
    }
    if (!ref || obj->destroyed())
        return false;
    if (HasPendingDestroy(obj)) {
        // A new life would lose the pending destroy of that part: let the whole object go instead.
        world_.Destroy(obj);
        return false;
    }
    GameObject* r = EnsureRoot();
    obj->SetActive(false);
    if (!ref)
        return false;
    obj->transform().SetParent(&r->transform(), false);
    // The order matters: if the generation goes from 3 to 4, handles from the old life hold 3 and
    // read as null, while the one taken next holds 4.
    obj->BumpGenerationRecursive();
    record.copy.ref = WeakRef<GameObject>(obj);
    idle_[record.templateName].push_back(std::move(record.copy));
    return true;
}

void SpawnPool::DespawnAll() {
    // A snapshot, as Despawn removes records and its hooks may change spawned_ during the loop.
    // Copies spawned by those hooks are not included.
    std::vector<WeakRef<GameObject>> out;
    for (auto& [id, s] : spawned_)
        if (s.copy.ref)
            out.push_back(s.copy.ref);
    for (auto& ref : out)
        if (GameObject* o = ref.Get())
            Despawn(o);
}

int SpawnPool::IdleCount(const std::string& templateName) const {
    auto it = idle_.find(templateName);
    if (it == idle_.end())
        return 0;
    int n = 0;
    // The queue may still hold dead copies until a spawn drops them, so its size is no substitute.
    for (auto& c : it->second)
        if (GameObject* o = c.ref.Get(); o && !o->destroyed())
            ++n;
    return n;
}

int SpawnPool::SpawnedCount(const std::string& templateName) const {
    int n = 0;
    for (auto& [id, s] : spawned_)
        if (s.templateName == templateName && s.copy.ref && !s.copy.ref->destroyed())
            ++n;
    return n;
}

}  // namespace engine
