#pragma once
// Routes touches (and the mouse, which Input reports as touch 0) to the UI. Each frame, at
// FramePhase::Input, it follows every touch: when one goes down over a graphic that catches
// touches, the topmost such graphic is hit (the canvas drawn last, then the element drawn last),
// the touch is taken (Input::TakeTouch) so that the world never sees it, and the handlers found
// from that graphic upwards get the down, then the up, and a click when the touch comes up on the
// same handler with no drag begun; a move beyond pixelDragThreshold starts a drag (begin, drag,
// end, and a drop on what lies under the release). A touch that goes down where no UI catches it
// is left to the world. Graphics under a canvas group that does not block raycasts, and points
// outside a mask, catch nothing.
//
// The hook only reads Input's touches and keeps its own record of each finger, so it does not
// depend on where in the Input phase it runs, provided the backend has pushed the frame's events
// before the Input hooks run (or from an Input hook registered before the first canvas). A tap
// that begins and ends within one frame still clicks.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystemHandlers.h"

namespace engine {

class EventSystem {
public:
    static float pixelDragThreshold();
    static void set_pixelDragThreshold(float pixels);

    // One pass over the touches; the UI's Input hook calls it every frame.
    static void Process();

    // The object of the topmost graphic under a screen point (pixels, origin bottom-left) that
    // catches touches, or nullptr.
    static GameObject* RaycastTop(Vector2 screenPoint);
    static std::vector<GameObject*> RaycastAll(Vector2 screenPoint);
    static bool IsPointerOverUI(Vector2 screenPoint) { return RaycastTop(screenPoint) != nullptr; }
    // True while the finger is held down after it began over the UI.
    static bool IsTouchOverUI(int fingerId);
};

}  // namespace engine
