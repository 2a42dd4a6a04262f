#pragma once
// A scene that shows the engine at work before the game's own scenes exist, registered as
// "engine-test": the placeholder look of every block colour, special piece, obstacle and tile,
// sprites overlapping in sorting order, a sprite moved by a routine and one by a tween, a particle
// burst and an animator, a text in Hangul and Latin (and a right-to-left line), a button that
// counts its clicks, and a scroll list. Tapping a piece pops it (a point query through the main
// camera); the back key (Escape) asks the world to quit.
#include "engine/core/World.h"

class EngineTestScene {
public:
    static constexpr const char* kName = "engine-test";
    // Object names tests and tools look for.
    static constexpr const char* kClickButton = "ClickButton";
    static constexpr const char* kClickLabel = "ClickLabel";
    static constexpr const char* kScrollView = "ScrollList";

    static void Register();
    static void Build(engine::World& world);
};
