/*
 * Reads the screen size from Input and holds one safe area for the whole process.
 */
#include "engine/core/Screen.h"

#include "engine/core/Input.h"

namespace engine {

namespace {
Rect g_safeArea;
}

int Screen::width() {
    return static_cast<int>(Input::screenSize().x);
}
int Screen::height() {
    return static_cast<int>(Input::screenSize().y);
}
Vector2 Screen::size() {
    return Input::screenSize();
}

Rect Screen::safeArea() {
    // Without a positive width and height, a 1080 by 1920 screen gives {0, 0, 1080, 1920}.
    if (g_safeArea.width <= 0 || g_safeArea.height <= 0) {
        Vector2 s = size();
        return {0, 0, s.x, s.y};
    }
    return g_safeArea;
}

void Screen::SetSafeArea(Rect area) {
    g_safeArea = area;
}
Rect Screen::reportedSafeArea() {
    return g_safeArea;
}

}  // namespace engine
