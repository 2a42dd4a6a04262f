#pragma once
// The screen as the game sees it: its size in pixels (kept by Input, which the backends tell on
// every resize) and the device's safe area, the part not covered by notches or rounded corners.
// On the desktop the safe area is the whole window unless a test or a tool sets one.
#include "engine/core/Math.h"

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    static Vector2 size();
    // In pixels, origin bottom-left. An empty safe area reads as the whole screen.
    static Rect safeArea();
    static void SetSafeArea(Rect area);
    // The device's own value, empty when it reports none.
    static Rect reportedSafeArea();
};

}  // namespace engine
