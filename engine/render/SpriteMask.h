#pragma once
// A rectangular mask in the world: renderers whose maskInteraction is VisibleInsideMask show only
// the parts that lie inside an enabled mask of their world, and those with VisibleOutsideMask
// only the parts outside. The mask's rectangle is `size` world units (scaled by the object, not
// rotated) centred on the object's position plus `offset`. Disabling the component switches the
// mask off.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RenderSystem;

class SpriteMask : public Component {
public:
    ~SpriteMask() override;

    Vector2 size{1, 1};
    Vector2 offset;

    Rect WorldRect() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    RenderSystem* system_ = nullptr;
};

}  // namespace engine
