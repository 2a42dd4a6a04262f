#pragma once
// The root of a UI tree. A canvas on an object with no canvas above it (a root canvas) covers the
// whole screen: its rectangle is the screen size divided by its scale factor (from a CanvasScaler
// on the same object, else `constantScaleFactor`), its Transform sits at the screen centre with
// that scale. Canvases draw in ascending sortingOrder, ties in hierarchy order, above the world.
// A nested canvas with overrideSorting draws (and takes touches) at its own sortingOrder, as a
// separate layer; without it it is part of its parent's.
//
// ScreenSpaceCamera keeps `worldCamera` for the code that assigns it, and lays out and draws as
// the overlay does: our cameras are orthographic and cover the whole screen.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class RenderMode : uint8_t { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };

class Canvas : public Component {
public:
    static constexpr UIRole kUIRole = UIRole::Canvas;
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    WeakRef<Component> worldCamera;
    int sortingOrder = 0;
    bool overrideSorting = false;
    float constantScaleFactor = 1;

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // Screen pixels per canvas unit (the root canvas's).
    float scaleFactor();
    // Root canvas size in canvas units.
    Vector2 size();
    // The order the canvas draws at: its own when it is a root or overrides, else its root's.
    int effectiveSortingOrder();

    // Brings every canvas's rectangles and layouts up to date now (they also update each frame).
    static void ForceUpdateCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RectTransform;
    friend class UISystem;
    void ResolveRoot();
};

}  // namespace engine
