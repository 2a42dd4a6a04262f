#pragma once
// The game's start as a player meets it: the game server (the embedded one on a free loopback
// port with its database in the data folder, or the one --server names), the network client
// pointed at it, the device's reachability, and the first, login and lobby scenes registered.
// Also the headless run of --until-scene, which presses the login screen's start button through
// the event system as a player would.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "app/Options.h"
#include "server/LocalServer.h"

namespace engine {
class World;
}

class GameStartup {
public:
    GameStartup();
    ~GameStartup();

    // Before the world: reachability, the server, the content server's base, the scenes.
    // False (with the reason printed) when the embedded server cannot start.
    bool Prepare(const Options& options);
    // In the world, before the first scene: the network client and its hooks.
    void Install(engine::World& world);
    // After the last frame: the server stops.
    void Shutdown();

    const std::string& serverBase() const { return _base; }
    double serverStartSeconds() const { return _serverStartSeconds; }

    // Headless: runs until `scene` is active and its entry has finished, or until `frameBudget`
    // frames have run. Prints "scene NAME reached frames F simulated S wall W" and answers 0, or
    // answers 1 when the budget ran out first.
    static int RunUntilScene(engine::World& world, const std::string& scene, int64_t frameBudget);
    // --until-scene in the window or headless (`options.headless`), on a screen of the options'
    // size, with the budget of --frames (36000 by default). With --screenshot, once the scene is
    // reached its slide-ins are given `kSettleSeconds` of game time and the screen is captured
    // from the renderer at the end of the next frame. 1 also when the window cannot open or the
    // screenshot cannot be written. Before the screenshot, once the scene has settled, each of
    // `options.taps` is tapped in turn through input and the event system, as a player taps it,
    // and what it opened is given `kSettleSeconds`; 1 when one is not shown, is off the screen or
    // lies under something else that catches the touch.
    static int RunUntilScene(engine::World& world, const Options& options);
    static constexpr double kSettleSeconds = 1.0;
    // At most this much more game time for entry popups and effects that end by themselves (the
    // room's map popup and its blueprint take about 7 s together).
    static constexpr double kEntryPopupSeconds = 10.0;

private:
    nestwell::server::LocalServer _server;
    bool _serverRunning = false;
    std::string _base;
    double _serverStartSeconds = 0;
    bool _windowAds = false;
};
