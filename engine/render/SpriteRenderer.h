#pragma once
// Draws one sprite, looked up by name (art from content/art/, else a generated placeholder,
// PlaceholderArt.h), centred on its object: `size` world units scaled, rotated and mirrored by the
// object's transform, tinted by `color`.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::string spriteName) : sprite(std::move(spriteName)) {}

    std::string sprite;  // empty: draws nothing
    Color color = Color::white();
    bool flipX = false, flipY = false;
    Vector2 size{1, 1};  // world units before the transform's scale

    // The sprite's placement in the world as it is drawn this frame.
    struct WorldPlacement {
        Vector3 center;
        float width, height, rotation;
        bool mirrored;
    };
    WorldPlacement ComputeWorldPlacement() const;
    // The axis-aligned world rectangle the sprite covers.
    Rect WorldBounds() const;

    void Draw(RenderContext& context) override;
};

}  // namespace engine
