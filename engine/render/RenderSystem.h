#pragma once
// The renderer of one world (a World service: world.GetService<RenderSystem>()). At the Render
// phase of every frame it fills a DisplayList: for each enabled camera, lowest depth first, every
// active and enabled renderer whose object layer the camera draws, sorted by sorting layer, order
// in layer and creation; then the overlay passes in the order they were added, the first of them
// the UI canvases (UIRenderPass).
// It hands the list to the backend and keeps it for tests (lastDisplayList).
//
// Renderers, cameras and masks register themselves when enabled: the render system never walks
// the scene. Once warm, a frame allocates nothing: the command slots and their strings of the
// previous frame are reused. Overlay passes that want the same should take their commands from
// AddCommand(list) instead of growing the list themselves.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/DisplayList.h"
#include "engine/render/RenderContext.h"

namespace engine {

class Camera;
class IRenderBackend;
class Renderer;
class SpriteMask;

using OverlayPassId = uint64_t;

class RenderSystem {
public:
    explicit RenderSystem(World& world);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // Not owned; nullptr keeps the lists to itself.
    void SetBackend(IRenderBackend* backend) { backend_ = backend; }
    IRenderBackend* backend() const { return backend_; }
    // Off: the frame's Render phase draws nothing (headless runs that no one looks at); Render()
    // called directly still draws.
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }

    // Runs after the world's sprites, with the list of the frame; returns an id for removal.
    OverlayPassId RegisterOverlayPass(std::function<void(DisplayList&)> pass);
    void RemoveOverlayPass(OverlayPassId id);

    // A fresh command at the end of the list, reusing the storage of earlier frames (when `list`
    // is the one being rendered).
    DrawCommand& AddCommand(DisplayList& list);
    // Command slots kept for later frames beyond the last frame's commands (for tests: it stays
    // within the largest frame's count).
    size_t spareCommandSlots() const { return spare_.size(); }

    // Writes the screen at the end of the next rendered frame to a PNG at `path`, as the backend
    // draws it (the window's renderer, or the headless software renderer), then calls `done` with
    // "" or what went wrong. That frame is drawn even while rendering is switched off; requests
    // made before it are all served by it, in order. Without a backend `done` hears so at once.
    using CaptureDone = std::function<void(const std::string& error)>;
    void CaptureScreen(std::string path, CaptureDone done);
    bool capturePending() const { return !captures_.empty(); }

    // Builds the frame's list and presents it (the Render hook calls it; tests may too).
    void Render();
    const DisplayList& lastDisplayList() const { return list_; }
    int64_t framesRendered() const { return framesRendered_; }

    Camera* mainCamera() const;
    const std::vector<Camera*>& cameras() const { return cameras_; }
    size_t rendererCount() const { return renderers_.size(); }

    // --- called by the components themselves
    void Register(Renderer* r);
    void Unregister(Renderer* r);
    void RegisterCamera(Camera* c);
    void UnregisterCamera(Camera* c);
    void RegisterMask(SpriteMask* m);
    void UnregisterMask(SpriteMask* m);

private:
    friend class RenderContext;
    struct Entry {
        int layer;
        int order;
        uint64_t creation;
        Renderer* renderer;
    };
    struct Capture {
        std::string path;
        CaptureDone done;
    };
    struct Overlay {
        OverlayPassId id;
        std::function<void(DisplayList&)> pass;
        bool removed = false;
    };
    DrawCommand& NextCommand();
    void DrawCamera(Camera& camera);

    World& world_;
    HookId hook_ = 0;
    IRenderBackend* backend_ = nullptr;
    std::vector<Renderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<SpriteMask*> masks_;
    std::vector<Overlay> overlays_;
    std::vector<Capture> captures_;
    OverlayPassId nextOverlayId_ = 1;

    DisplayList list_;
    size_t used_ = 0;                 // commands of this frame written so far
    std::vector<DrawCommand> spare_;  // slots of earlier frames beyond this frame's count
    size_t peakCommands_ = 0;         // the most commands a frame has had
    std::vector<Entry> entries_;
    std::vector<Camera*> cameraOrder_;
    std::vector<Rect> maskPixels_;
    RenderContext context_;
    int64_t framesRendered_ = 0;
    bool rendering_ = false;
    bool enabled_ = true;
};

}  // namespace engine
