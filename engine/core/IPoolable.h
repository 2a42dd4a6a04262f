#pragma once
// Hooks of a pooled object's components. A component implements them by also deriving from
// IPoolable (struct Block : Component, IPoolable); the pool calls them on every component of the
// object's tree, active or not.
namespace engine {

class IPoolable {
public:
    virtual ~IPoolable() = default;
    // After the pool has placed and activated the object (also for a freshly made copy).
    virtual void OnSpawned() {}
    // Before the pool deactivates the object. Right after, the object starts a new life: every
    // WeakRef taken so far reads null, and with it every tween on it and every subscription bound
    // to it with AddTo.
    virtual void OnDespawned() {}
};

}  // namespace engine
