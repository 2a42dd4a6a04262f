#pragma once
// The UI of one world (a world service): the registry of its enabled canvases (kept by the
// canvases themselves, so no frame ever searches the scene for UI), the walk over their trees that
// lays them out, draws them and finds touch targets, and the pointers the event system is
// following. It is made with the world's first canvas; it registers the event system at
// FramePhase::Input and its drawing as an overlay pass of the world's render system, so the UI
// draws after the world's sprites.
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/DisplayList.h"
#include "engine/ui/EventSystemHandlers.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class Selectable;
class RenderSystem;
class RectTransform;

class UISystem {
public:
    explicit UISystem(World& world);
    ~UISystem();
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    // nullptr when the world never had a canvas.
    static UISystem* Of(World* world);
    static UISystem& Ensure(World& world);

    void AddCanvas(Canvas* c);
    void RemoveCanvas(Canvas* c);
    size_t canvasCount() const { return canvases_.size(); }

    // Canvases that draw as a layer of their own (roots, and nested ones that override sorting),
    // in drawing order: ascending sorting order, ties in hierarchy order.
    // The list is reused: it holds until the next call.
    const std::vector<Canvas*>& Layers();
    void UpdateLayout();
    // Adds the canvases' commands to `list`; with `render`, from its reused command slots.
    void Emit(DisplayList& list, RenderSystem* render = nullptr);

    struct RaycastEntry {
        Graphic* graphic;
        std::optional<Rect> clip;  // screen pixels
    };
    // Every graphic that may catch a touch, in drawing order (the last is the topmost).
    std::vector<RaycastEntry> RaycastTargets();
    // The objects of the graphics under the point, topmost first.
    std::vector<GameObject*> RaycastAll(Vector2 screenPoint) {
        return HitTest(RaycastTargets(), screenPoint, false);
    }
    static std::vector<GameObject*> HitTest(const std::vector<RaycastEntry>& targets, Vector2 screenPoint,
                                            bool topmostOnly);

    struct Pointer {
        PointerEventData data;
        bool active = false;  // pressed and not yet released
        bool taken = false;   // began over the UI
    };
    std::map<int, Pointer>& pointers() { return pointers_; }
    bool processing = false;  // the event system is running handlers

private:
    struct WalkState;
    struct WalkOutput;
    void Walk(GameObject* go, RectTransform* parent, const WalkState& state, bool layerRoot, WalkOutput& out);
    void WalkLayer(Canvas* layer, WalkOutput& out);
    template <class Fn>
    void ForEachLayer(Fn&& fn);

    struct LayerEntry {
        Canvas* canvas = nullptr;
        int order = 0;
        std::vector<int> key;
    };

    World& world_;
    std::vector<Canvas*> canvases_;
    // Storage kept from frame to frame, so that a warm frame's walk allocates nothing.
    std::vector<LayerEntry> layerEntries_;
    std::vector<size_t> layerOrder_;
    std::vector<Canvas*> layers_, walkLayers_;
    std::vector<CanvasGroup*> scratchGroups_;
    std::vector<Graphic*> scratchGraphics_;
    std::vector<Selectable*> scratchSelectables_;
    bool walking_ = false;
    std::map<int, Pointer> pointers_;
    HookId inputHook_ = 0;
    std::shared_ptr<RenderSystem> render_;  // kept alive until the pass is removed
    uint64_t overlayPass_ = 0;
};

}  // namespace engine
