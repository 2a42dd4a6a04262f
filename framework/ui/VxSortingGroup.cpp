/*
 * Stamps one sorting layer and order on a subtree by recursion when Apply is called; a renderer
 * added later keeps its own values until the next call.
 */
#include "framework/ui/VxSortingGroup.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace VexaFramework {

namespace {
void Walk(engine::Transform* t, const std::string& layer, int32_t order) {
    for (int i = 0; i < t->childCount(); ++i) {
        engine::Transform* child = t->GetChild(i);
        engine::GameObject* go = child->gameObject();
        // The two tests are independent, as one object can carry both a sprite and particles.
        if (auto* sprite = go->GetComponent<engine::SpriteRenderer>()) {
            sprite->set_sortingLayerName(layer);
            sprite->set_sortingOrder(order);
        }
        if (auto* particles = go->GetComponent<engine::ParticleSystem>()) {
            particles->set_sortingLayerName(layer);
            particles->set_sortingOrder(order);
        }
        // Descends even below an object without a renderer.
        Walk(child, layer, order);
    }
}
}  // namespace

void VxSortingGroup::Apply() {
    Walk(transform(), SortingLayer, orderInLayer);
}

}  // namespace VexaFramework
