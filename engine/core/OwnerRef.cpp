/*
 * Turns an owner pointer into a weak handle plus an instance id, and decides whether that owner
 * still counts as alive. CheckAlive runs when the remembered epoch is out of date.
 */
#include "engine/core/OwnerRef.h"

#include "engine/core/GameObject.h"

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

bool OwnerRef::CheckAlive() const {
    if (id_ == 0)
        return false;
    bool alive = false;
    // A constructor fills at most one handle, so a dead game object finds the component handle
    // empty.
    if (GameObject* go = gameObject_.Get()) {
        alive = !go->destroyed();
    } else if (Component* c = component_.Get()) {
        GameObject* go = c->gameObject();
        alive = !c->destroyed() && go && !go->destroyed();
    }
    // A life that ended never comes back, so only a living owner is worth remembering.
    aliveAt_ = alive ? AliveEpoch() : 0;
    return alive;
}

}  // namespace engine
