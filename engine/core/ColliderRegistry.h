#pragma once
// The colliders of one world (a World service), so that queries never walk the scene.
#include <vector>

#include "engine/core/World.h"

namespace engine {

class BoxCollider2D;

class ColliderRegistry {
public:
    explicit ColliderRegistry(World& world) {}
    ~ColliderRegistry();
    ColliderRegistry(const ColliderRegistry&) = delete;
    ColliderRegistry& operator=(const ColliderRegistry&) = delete;

    void Register(BoxCollider2D* c);
    void Unregister(BoxCollider2D* c);
    // In the order the colliders were made.
    const std::vector<BoxCollider2D*>& colliders() const { return colliders_; }

private:
    std::vector<BoxCollider2D*> colliders_;
};

}  // namespace engine
