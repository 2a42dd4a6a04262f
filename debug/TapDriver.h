#pragma once
// The tester's taps on a screen the game has reached (`nestwell --until-scene NAME --tap NAME
// --screenshot FILE`): the screen is given time to settle, each named object is tapped in turn in
// the middle of its rectangle through input and the event system as a player taps it, and the
// picture is taken from the renderer. In the window or headless alike: the caller hands over how
// a frame is run and how a point is tapped.
//
//   ScreenDriver driver{[&] { headless.Step(1); }, [&](engine::Vector2 p) { headless.Tap(p); }};
//   return TapDriver::RunOnScene(world, driver, {"StoreButton"}, "store.png");
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class World;
}

// Runs the world one frame at a time and taps a screen point, in the window or headless.
struct ScreenDriver {
    std::function<void()> step;
    std::function<void(engine::Vector2)> tap;
    // While a request is out, gives the sockets a moment instead of racing the clock ahead.
    std::function<void()> wait = [] {};
};

class TapDriver {
public:
    // Game time for a reached screen's slide-ins, and for what a tap opens.
    static constexpr double kSettleSeconds = 1.0;
    // At most this much more game time for entry popups and effects that end by themselves (the
    // room's map popup and its blueprint take about 7 s together), and for a loading blocker.
    static constexpr double kEntryPopupSeconds = 10.0;

    // On a scene that has just been reached: settles it, taps each of `taps` in turn (printing
    // "tapped NAME" after each), then with a `screenshot` captures the screen at the end of a
    // frame. 0; 1 (the reason on standard error) when an object cannot be tapped or the picture
    // cannot be written.
    static int RunOnScene(engine::World& world, ScreenDriver& driver, const std::vector<std::string>& taps,
                          const std::string& screenshot);

    // Where a player taps to press the object `name` names ("slot:N" for the room's slot N: its
    // offer icon while that shows, else the slot): the middle of its rectangle, when that is on
    // the screen and nothing that catches touches lies over it there. Answers the empty text, or
    // why it cannot be tapped.
    static std::string TapPoint(const std::string& name, engine::Vector2& point);
};
