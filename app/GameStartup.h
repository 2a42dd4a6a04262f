#pragma once
// The game's start as a player meets it: the game server (the embedded one on a free loopback
// port with its database in the data folder, or the one --server names), the network client
// pointed at it, the device's reachability, and the first, login and lobby scenes registered.
// Also the backend (the window or headless) that debug/'s walk of --until-scene runs on.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/Options.h"
#include "debug/SceneWalk.h"
#include "server/LocalServer.h"
#include "services/ServiceProviders.h"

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

    // What runs once the scene of --until-scene is reached (the tester's taps and screenshot):
    // answers the run's exit status.
    using SceneReached = SceneWalk::SceneReached;

    // Headless: runs until `scene` is active and its entry has finished, or until `frameBudget`
    // frames have run. Prints "scene NAME reached frames F simulated S wall W" and answers 0, or
    // answers 1 when the budget ran out first.
    static int RunUntilScene(engine::World& world, const std::string& scene, int64_t frameBudget);
    // --until-scene in the window or headless (`options.headless`), on a screen of the options'
    // size, with the budget of --frames (36000 by default), pressing the login screen's start
    // button as a player would. Once the scene is reached, `onReached` (when set) is run with the
    // same frames and taps and answers the status; 1 also when the window cannot open.
    static int RunUntilScene(engine::World& world, const Options& options,
                             const SceneReached& onReached = {});

private:
    nestwell::server::LocalServer _server;
    bool _serverRunning = false;
    std::string _base;
    double _serverStartSeconds = 0;
    bool _windowAds = false;
    // The outside services' stand-ins as this run makes them (keys and headless scripts).
    ServiceProviders::Options _services;
};
