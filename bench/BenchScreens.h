#pragma once
// The game's screens in a world of their own for benchmarks, drawn into the headless display list
// on the free-running clock: the login screen waiting for its start button (as `nestwell
// --headless --frames N` shows it), the engine's test scene, and the lobby of a player past its
// tutorial (a cold start through the login against the embedded server, then the lobby entered
// again once the first item is placed). The player's folder is a temporary one of the process's
// own, removed with the object.
#include <filesystem>
#include <memory>
#include <string>

class GameStartup;
namespace engine {
class HeadlessBackend;
class World;
}  // namespace engine

namespace bench {

enum class BenchScreen : int { LOGIN = 0, ENGINE_TEST_SCENE = 1, LOBBY = 2 };

// "login", "engine-test", "lobby"; false for another name.
bool ParseBenchScreen(const std::string& name, BenchScreen& out);
const char* BenchScreenName(BenchScreen screen);

class ScreenWorld {
public:
    // Reaches the screen and lets it settle (entry popups and slide-ins); exits the process with a
    // message when the screen cannot be reached.
    explicit ScreenWorld(BenchScreen screen);
    ~ScreenWorld();
    ScreenWorld(const ScreenWorld&) = delete;
    ScreenWorld& operator=(const ScreenWorld&) = delete;

    // One drawn frame (and the sockets looked at, without waiting).
    void Frame();
    engine::World& world() { return *_world; }
    engine::HeadlessBackend& headless() { return *_headless; }

private:
    std::filesystem::path _dataDir;
    std::unique_ptr<GameStartup> _startup;
    std::unique_ptr<engine::World> _world;
    std::unique_ptr<engine::HeadlessBackend> _headless;
};

}  // namespace bench
