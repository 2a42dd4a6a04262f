#pragma once
// --outside-services DIR (headless): starts the game, presses the login's start button, and in
// the lobby shows each outside service as a player meets it, one line per step and a picture of
// each screen in DIR:
//   - the episode clear's popups, through the room's own clear sequence (epilogue, clear effect,
//     capture, reward, review, share): the review's rate button and the share button pressed;
//   - the after-failure cross promotion of the lobby's entry sequence (a lost level noted first),
//     its "Open" pressed; then the same popup with an unsafe link, which is refused;
//   - the support page: "Not helpful", then "Contact us";
//   - the device's notification list after a save has scheduled the week's reminders.
// Prints what each did (links opened, the shared file, screen notices); 0, or 1 when a step
// could not be reached within the frame budget.
#include <cstdint>
#include <string>

namespace engine {
class World;
}

class OutsideServicesRun {
public:
    // `width` x `height`: the headless screen's size.
    static int Run(engine::World& world, const std::string& folder, int64_t frameBudget, int width = 1280,
                   int height = 720);
};
