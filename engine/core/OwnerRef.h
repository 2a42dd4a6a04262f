#pragma once
// The object that a subscription or a tween is bound to. It reads as alive while the object
// exists, has not been asked to be destroyed, and is still in the life it had when bound (a pool
// that recycles the object starts a new life, see GameObject::BumpGenerationRecursive).
#include <cstdint>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Component;
class Transform;

class OwnerRef {
public:
    OwnerRef() = default;
    explicit OwnerRef(GameObject* owner);
    explicit OwnerRef(Component* owner);
    // A transform stands for its game object.
    explicit OwnerRef(Transform* owner);

    bool IsSet() const { return id_ != 0; }
    // Asked before every delivery to a bound subscription, tween or listener: an owner found
    // alive is not looked at again until some object's life changes (AliveEpoch).
    bool IsAlive() const {
        if (aliveAt_ == AliveEpoch())
            return true;
        return CheckAlive();
    }
    // Instance id of the object (kept after it is gone); 0 when unset.
    InstanceId id() const { return id_; }

private:
    bool CheckAlive() const;

    WeakRef<GameObject> gameObject_;
    WeakRef<Component> component_;
    InstanceId id_ = 0;
    // The AliveEpoch at which the owner was last found alive; 0: not found alive since then.
    mutable uint64_t aliveAt_ = 0;
};

}  // namespace engine
