#pragma once
// --service-run offerwall|video|social (headless): starts the game, presses the login's start
// button, and once the lobby has started uses one outside service as a player would, then prints
// what the game server paid or bound:
//   offerwall  opens the wall twice from the store's entry; each time the player completes the
//              offers of --offerwall-complete and closes it. One line per visit:
//              "offerwall visit 1 balance 25 paid 25 jewels 105 left 0"
//   video      asks for the lobby's video jewel four times (one more than its daily limit):
//              "video 1 rewarded jewels +1" ... "video 4 refused jewels +0"
//   social     logs in with the social network as the option popup does, which restarts the
//              game; after the next login: "social logged-in 1 name Sam bound 1 refusal -"
// With --screenshot FILE the stand-ins show their dialogs as in the window and the run taps them
// (the first offer and "Close"; "Continue"), taking FILE-wall.png, FILE-reward.png and
// FILE-login.png (FILE without its ".png") on a screen of --window-size.
// Answers 0, or 1 when the lobby was not reached or the frame budget ran out.
#include <cstdint>
#include <string>

namespace engine {
class World;
}

class ServiceRun {
public:
    static int Run(engine::World& world, const std::string& service, int64_t frameBudget,
                   const std::string& screenshot = {}, int width = 1280, int height = 720);
};
