#pragma once
// The tester's walk of --until-scene: from the first scene, frame by frame, pressing the login
// screen's start button through input and the event system as a player would, until the named
// scene is active and its entry has finished. In the window or headless alike: the caller hands
// over how a frame is run and how a point is tapped (TapDriver.h's `ScreenDriver`).
#include <cstdint>
#include <functional>
#include <string>

#include "debug/TapDriver.h"

namespace engine {
class World;
}

class SceneWalk {
public:
    // What runs once the scene is reached (the tester's taps and screenshot): answers the run's
    // exit status.
    using SceneReached = std::function<int(engine::World&, ScreenDriver&)>;

    // Loads the first scene and walks until `scene` is reached or `frameBudget` frames have run.
    // Prints "scene NAME reached frames F simulated S wall W" and answers what `onReached`
    // answers (0 without one), or 1 when the budget ran out first (the scene it stopped in on
    // standard error).
    static int Until(engine::World& world, const std::string& scene, int64_t frameBudget,
                     ScreenDriver& driver, const SceneReached& onReached = {});

    // Taps the middle of the login screen's start button, through `tap`, once it can be tapped and
    // unless `pressed` says it was: answers whether it was tapped now, and sets `pressed` then.
    static bool PressLoginStart(engine::World& world, bool& pressed,
                                const std::function<void(engine::Vector2)>& tap);
    // Whether `scene` is the active scene, built, and no scene switch is under way.
    static bool IsSettledIn(engine::World& world, const std::string& scene);
};
