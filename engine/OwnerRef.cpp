/*
 * Remembers a GameObject or a Component through a weak reference and tells whether it is still
 * alive, without keeping it in existence. A Transform is tracked through its GameObject, and an id
 * of 0 means there is no owner.
 */
#include "engine/OwnerRef.h"

#include "engine/GameObject.h"

namespace engine {

OwnerRef::OwnerRef(GameObject* owner) {
    if (!owner)
        return;
    gameObject_ = WeakRef<GameObject>(owner);
    id_ = owner->GetInstanceID();
}

OwnerRef::OwnerRef(Component* owner) {
    if (!owner)
        return;
    component_ = WeakRef<Component>(owner);
    id_ = owner->GetInstanceID();
}

OwnerRef::OwnerRef(Transform* owner)
    : OwnerRef(owner ? owner->gameObject() : static_cast<GameObject*>(nullptr)) {}

bool OwnerRef::IsAlive() const {
    if (id_ == 0)
        return false;
    if (GameObject* go = gameObject_.Get())
        return !go->destroyed();
    if (Component* c = component_.Get()) {
        if (c->destroyed())
            return false;
        // A component that is not destroyed itself still counts as dead once its GameObject is
        // gone or destroyed.
        GameObject* go = c->gameObject();
        return go && !go->destroyed();
    }
    return false;
}

}  // namespace engine
