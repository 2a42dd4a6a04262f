#pragma once
// A scene that shows the framework's popups at work, registered as "framework-test": a menu of
// buttons that open popups over each other or behind the current one, the error, exit and
// full-screen popups, the loading blocker and the level-enter animation, with a live view of
// the popup stack and the back-key actions. Escape is the back key. A first popup opens over the
// dim background as the scene starts, so a screenshot a second later shows one.
#include "engine/core/World.h"

class FrameworkTestScene {
public:
    static constexpr const char* kName = "framework-test";
    // Template names of the scene's own popups.
    static constexpr const char* kSamplePopup = "FrameworkTestPopup";
    static constexpr const char* kFullScreenPopup = "FrameworkTestFullScreenPopup";
    // Object names tests and tools look for.
    static constexpr const char* kStatusText = "FrameworkStatus";

    static void Register();
    static void Build(engine::World& world);
};
