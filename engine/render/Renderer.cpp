/*
 * Keeps a renderer listed with its world's render system while it is enabled, and caches where its
 * sorting layer falls in the drawing order.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayers.h"

namespace engine {

namespace {
uint64_t g_nextCreationIndex = 1;
}

Renderer::Renderer() : creationIndex_(g_nextCreationIndex++) {}

// After OnDisable system_ is already null, so this acts only when the renderer is still
// registered.
Renderer::~Renderer() {
    if (system_)
        system_->Unregister(this);
}

void Renderer::set_sortingLayerName(std::string name) {
    layerName_ = std::move(name);
    // Layer list versions start at 1, so 0 forces a new lookup.
    layerVersion_ = 0;
}

void Renderer::SetSorting(std::string layerName, int order) {
    set_sortingLayerName(std::move(layerName));
    order_ = order;
}

int Renderer::sortingLayerIndex() const {
    uint32_t v = SortingLayers::version();
    if (layerVersion_ != v) {
        layerIndex_ = SortingLayers::IndexOf(layerName_);
        layerVersion_ = v;
    }
    return layerIndex_;
}

void Renderer::OnEnable() {
    if (GameObject* go = gameObject())
        go->world()->ServiceRef<RenderSystem>().Register(this);
}

void Renderer::OnDisable() {
    if (system_)
        system_->Unregister(this);
}

}  // namespace engine
