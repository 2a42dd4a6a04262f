#pragma once
// A gtest fixture for tests that start the game as a player or a tester starts it: a fresh
// temporary folder per test (`root`, with the data folder `root / "data"`), removed afterwards.
// From there a test either runs the `nestwell` executable as its own process, headless on that
// data folder, and reads what it printed and how it ended; or starts the game in a world of its
// own, in this process, on the same data folder and against a local server on port 0.
//
//   class MyTest : public testsupport::GameStartFixture {};
//   TEST_F(MyTest, ...) {
//       testsupport::GameRun run = Nestwell({"--until-scene", "_2_Lobby"});
//       ASSERT_EQ(run.status, 0) << run.err;
//   }
//
//   class MyWorldTest : public testsupport::GameStartFixture {
//   protected:
//       MyWorldTest() : GameStartFixture(testsupport::GameStart::THIS_PROCESS) {}
//   };
//   TEST_F(MyWorldTest, ...) {
//       Options options;
//       options.server = server.BaseUrl();   // then GameStartup in a world of the test's own
//   }
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "server/LocalServer.h"

namespace testsupport {

// How a run of a program ended and what it wrote.
struct GameRun {
    int status = -1;        // the exit status; -1 when it did not exit normally (a crash, a kill)
    bool timedOut = false;  // killed because it outlived its deadline
    std::string out;
    std::string err;
};

// Where the test starts the game: as a process of its own (`Nestwell`), or in this process (the
// persistent data folder pointed at the test's and a local server on port 0 running).
enum class GameStart : int32_t { OWN_PROCESS = 0, THIS_PROCESS = 1 };

class GameStartFixture : public ::testing::Test {
protected:
    explicit GameStartFixture(GameStart start = GameStart::OWN_PROCESS) : _start(start) {}

    // How long one run of the game may take before it is killed and reported as timed out.
    static constexpr std::chrono::seconds kRunDeadline{600};

    void SetUp() override;
    void TearDown() override;

    // `nestwell --headless --data-dir <root>/data args...` as a process of its own, waited for
    // until it exits or `deadline` has passed (then it is killed). Every run of a test keeps
    // its data folder, so that a second run starts from what the first one left.
    GameRun Nestwell(const std::vector<std::string>& args, std::chrono::seconds deadline = kRunDeadline);

    // Runs `program` with `args` (no program name among them), standard output and error into
    // files `<outputPrefix>.out` and `<outputPrefix>.err`; waits until it exits or the deadline
    // has passed, then kills it. A program that cannot be started reports status -1 and says so
    // in `err`.
    static GameRun Run(const std::filesystem::path& program, const std::vector<std::string>& args,
                       const std::filesystem::path& outputPrefix, std::chrono::seconds deadline);

    std::filesystem::path root;
    std::filesystem::path data;
    // With THIS_PROCESS: running on a free loopback port, its database `<root>/server.db`, the
    // shipped content; stopped at the end of the test.
    nestwell::server::LocalServer server;

private:
    GameStart _start;
    int _runs = 0;
};

}  // namespace testsupport
