#include "engine/core/ColliderRegistry.h"

#include <algorithm>

#include "engine/core/BoxCollider2D.h"

namespace engine {

ColliderRegistry::~ColliderRegistry() {
    for (BoxCollider2D* c : colliders_) c->registry_ = nullptr;
}

void ColliderRegistry::Register(BoxCollider2D* c) {
    if (c->registry_ == this)
        return;
    c->registry_ = this;
    // Kept in creation order, so that queries answer the same whatever the enable order was.
    auto at = std::lower_bound(
        colliders_.begin(), colliders_.end(), c,
        [](BoxCollider2D* a, BoxCollider2D* b) { return a->creationIndex() < b->creationIndex(); });
    colliders_.insert(at, c);
}

void ColliderRegistry::Unregister(BoxCollider2D* c) {
    if (c->registry_ != this)
        return;
    c->registry_ = nullptr;
    std::erase(colliders_, c);
}

}  // namespace engine
