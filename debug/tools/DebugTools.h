#pragma once
// The testers' tools of a debug build, as the game's start installs them: the auto-test lobby
// `_2_Lobby_AutoTest` and the test lobby "TestIntro" registered, the lobby's test menu added to
// every lobby, the board scene's cheat panel and the auto-test run's level runner, and the test
// level service (a stand-in on a free loopback port serving the shipped levels, unless a host is
// given). A player's build has none of this: the app compiles its calls only with
// NESTWELL_DEBUG_TOOLS.
//
//   DebugTools tools;
//   tools.Register();                                         // after the lobby is registered
//   IngameScene::Register(DebugTools::BoardTools(runnerTool));
//   tools.Install(world);                                     // in the world, before a scene
#include <memory>
#include <string>
#include <vector>

#include "level/flow/IngameScene.h"

namespace engine {
class World;
}
class TestLevelServer;
struct AutoTestRange;

class DebugTools {
public:
    DebugTools();
    ~DebugTools();

    // The testers' scenes, and the lobby (already registered by the game) with its test menu.
    static void RegisterScenes();
    // The board scene's tools: `runner` (the command line's level runner), replaced by the
    // auto-test run's while a run plays a level, and the cheat panel.
    static std::vector<IngameScene::ToolMaker> BoardTools(IngameScene::ToolMaker runner);

    // Points the test level service at `host`, or at a stand-in started here when `host` is
    // empty. False when the stand-in cannot start.
    bool Install(engine::World& world, const std::string& host = {});

    // `nestwell --headless --autotest FROM:TO --repeat N [--seed S]`: through the login to the
    // lobby, its test menu to the auto-test lobby, the range typed into the auto-test panel and
    // started there; one line per level and the summary on standard output. 0 when every run
    // ended with a result, 1 otherwise (or when a screen could not be reached, or `frameBudget`
    // frames ran out).
    static int RunAutoTest(engine::World& world, const AutoTestRange& range, int64_t frameBudget);

    // Reads "FROM:TO" (whole numbers, 1 <= FROM <= TO). Answers the empty text or what is wrong.
    static std::string ParseRange(const std::string& text, AutoTestRange& out);

private:
    std::unique_ptr<TestLevelServer> _levels;
};
