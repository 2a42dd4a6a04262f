#pragma once
// Base of everything the render system draws in the world (sprite renderers, particle systems).
// A renderer sits on a sorting layer (by name, SortingLayers.h) with an order in that layer; the
// render system draws every active and enabled renderer of its world back to front by layer, then
// order, then the order in which the renderers were made. A renderer that opts in to sprite masks
// is shown only inside (or only outside) the masks of its world.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace engine {

class RenderContext;
class RenderSystem;

enum class SpriteMaskInteraction : uint8_t { None = 0, VisibleInsideMask = 1, VisibleOutsideMask = 2 };

class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    const std::string& sortingLayerName() const { return layerName_; }
    void set_sortingLayerName(std::string name);
    int sortingOrder() const { return order_; }
    void set_sortingOrder(int order) { order_ = order; }
    // Both at once, as the game's pieces change them.
    void SetSorting(std::string layerName, int order);
    // The index of the layer in drawing order (cached until the layer list changes).
    int sortingLayerIndex() const;
    // Ties of layer and order are drawn in this order: the order in which renderers were made.
    uint64_t creationIndex() const { return creationIndex_; }

    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    // Adds this renderer's draw commands for one camera.
    virtual void Draw(RenderContext& context) = 0;

    // Derived classes that override these call the base.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    std::string layerName_ = "Default";
    int order_ = 0;
    mutable int layerIndex_ = 0;
    mutable uint32_t layerVersion_ = 0;
    uint64_t creationIndex_;
    int32_t registrySlot_ = -1;
    RenderSystem* system_ = nullptr;
    size_t systemIndex_ = 0;  // where it sits in the system's list while registered
};

}  // namespace engine
