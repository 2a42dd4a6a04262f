#pragma once
// What a renderer gets while the render system draws one camera: the mapping from the world to
// display pixels (origin top-left, y down) and the way to add draw commands. AddSprite applies the
// renderer's sprite-mask interaction and drops sprites that lie wholly off the screen.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DisplayList.h"

namespace engine {

class Camera;
class Renderer;
class RenderSystem;

struct SpritePlacement {
    Vector3 center;      // world position of the sprite's centre
    float width = 1;     // world units
    float height = 1;    // world units
    float rotation = 0;  // degrees, counter-clockwise
    Color color;
    bool flipX = false, flipY = false;
};

class RenderContext {
public:
    const Camera& camera() const { return *camera_; }
    // A world point in display pixels (origin top-left, y down).
    Vector2 WorldToPixel(Vector3 world) const;
    Vector2 pixelsPerUnit() const { return ppu_; }
    Vector2 screenSize() const { return {screenW_, screenH_}; }

    // Adds a sprite of the current renderer (nothing when it is off the screen or masked away).
    void AddSprite(std::string_view sprite, const SpritePlacement& placement);
    // A raw command with the current renderer's layer, order and source filled in.
    DrawCommand& AddCommand(DrawKind kind);

private:
    friend class RenderSystem;
    RenderContext(RenderSystem& system) : system_(system) {}
    void EmitSprite(std::string_view sprite, const Rect& rect, const SpritePlacement& p);
    void EmitClip(const Rect& clip);

    RenderSystem& system_;
    const Camera* camera_ = nullptr;
    const Renderer* renderer_ = nullptr;
    Vector2 ppu_{1, 1};
    Vector3 cameraPos_;
    float screenW_ = 0, screenH_ = 0;
    const std::vector<Rect>* masks_ = nullptr;  // in display pixels
};

}  // namespace engine
