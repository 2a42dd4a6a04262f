// `nestwell --headless --until-scene ...` as its own process: a fresh start reaches the lobby
// against the embedded server, a second start with --offline reaches it from the caches, and a
// server that does not answer or a budget too small end as they should.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/headless/HeadlessBackend.h"
#include "tests/support/GameStartFixture.h"

namespace {

namespace fs = std::filesystem;
using Process = testsupport::GameRun;

class StartupProcessTest : public testsupport::GameStartFixture {
protected:
    static bool Reached(const Process& run, const std::string& scene) {
        return std::regex_search(
            run.out,
            std::regex("^scene " + scene + " reached frames [0-9]+ simulated [0-9.]+ wall [0-9.]+\n"));
    }
};

TEST_F(StartupProcessTest, AFreshStartReachesTheLobbyAndASecondOfflineStartReachesItFromTheCaches) {
    Process online = Nestwell({"--until-scene", "_2_Lobby"});
    ASSERT_EQ(online.status, 0) << online.err;
    EXPECT_TRUE(Reached(online, "_2_Lobby")) << online.out;
    // The login spoke to the embedded server and the caches were written at quit.
    EXPECT_NE(online.err.find("/api/auth/login type 102 -> 200"), std::string::npos) << online.err;
    for (const char* file :
         {"cacheUserInfo.dat", "cacheLevelData.dat", "cacheGameInfo.dat", "cacheEpisodeProgress.dat",
          "cacheSpecialEpisodeProgress.dat", "cacheAlteredDecorationSlotInfo.dat"})
        EXPECT_TRUE(fs::exists(root / "data" / file)) << file;
    EXPECT_TRUE(fs::exists(root / "data/server/nestwell-server.db"));

    Process offline = Nestwell({"--until-scene", "_2_Lobby", "--offline"});
    ASSERT_EQ(offline.status, 0) << offline.err;
    EXPECT_TRUE(Reached(offline, "_2_Lobby")) << offline.out;
    EXPECT_EQ(offline.err.find("/api/auth/login type 102"), std::string::npos)
        << "an offline device sent a login";
}

TEST_F(StartupProcessTest, AServerThatDoesNotAnswerStillLeadsToTheLobbyOnTheShippedData) {
    // Port 9 on loopback refuses connections: every request fails as a dead server's would.
    Process run = Nestwell({"--until-scene", "_2_Lobby", "--server", "http://127.0.0.1:9"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Reached(run, "_2_Lobby")) << run.out;
}

TEST_F(StartupProcessTest, TheFrameBudgetRunningOutFirstExitsWithOne) {
    Process run = Nestwell({"--until-scene", "_2_Lobby", "--frames", "5"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out.find("reached"), std::string::npos);
    EXPECT_EQ(Nestwell({"--until-scene", "NoSuchScene"}).status, 2);
}

TEST_F(StartupProcessTest, AScreenshotOfTheReachedSceneHasTheWindowSizeAndABadSizeIsRefused) {
    const fs::path shot = root / "login.png";
    Process run =
        Nestwell({"--until-scene", "_1_Login", "--window-size", "1024x768", "--screenshot", shot.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Reached(run, "_1_Login")) << run.out;
    EXPECT_NE(run.out.find("screenshot written to " + shot.string()), std::string::npos) << run.out;
    engine::ScreenPixels px;
    ASSERT_EQ(engine::HeadlessBackend::LoadPng(shot.string(), px), "");
    EXPECT_EQ(px.width, 1024);
    EXPECT_EQ(px.height, 768);

    for (const char* bad : {"1024", "1024x", "x768", "10x10", "1024x768x2", "-5x100"})
        EXPECT_EQ(Nestwell({"--until-scene", "_1_Login", "--window-size", bad}).status, 2) << bad;
    Process unwritable =
        Nestwell({"--until-scene", "_1_Login", "--screenshot", (root / "no-such-dir" / "x.png").string()});
    EXPECT_EQ(unwritable.status, 1) << "a screenshot that cannot be written is a failure";
}

TEST_F(StartupProcessTest, TheLoginSceneIsReachedWithoutPressingStart) {
    Process run = Nestwell({"--until-scene", "_1_Login"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Reached(run, "_1_Login")) << run.out;
    EXPECT_EQ(run.err.find("/api/auth/login"), std::string::npos);
}

// `nestwell --headless --level N --autoplay`: the level from the level cache through the login,
// the lobby, its start and its end; the result line ends with the coins and lives once the end's
// answer was applied.
TEST_F(StartupProcessTest, ALevelNumberIsPlayedThroughTheLobbyAndItsAnsweredEndIsApplied) {
    const std::regex line(
        "^result (SUCCESS|FAIL) turns [0-9]+ simulated [0-9.]+ wall [0-9.]+ coins ([0-9]+) lives ([0-9]+)\n");
    std::smatch m;
    // The player's own level: the server confirms, the clear coins come and the life comes back.
    const Process first = Nestwell({"--level", "1", "--autoplay", "--seed", "3"});
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_TRUE(std::regex_search(first.out, m, line)) << first.out;
    ASSERT_EQ(m[1], "SUCCESS");
    const int coins = std::stoi(m[2]);
    EXPECT_GT(coins, 500) << "a new player's 500 coins and the clear coins";
    EXPECT_EQ(m[3], "5") << "one life spent, one given back";
    // A level that is not the player's: the server refuses its end and nothing is granted.
    const Process other = Nestwell({"--level", "30", "--autoplay", "--seed", "1"});
    ASSERT_EQ(other.status, 0) << other.err;
    ASSERT_TRUE(std::regex_search(other.out, m, line)) << other.out;
    EXPECT_EQ(std::stoi(m[2]), coins);
    EXPECT_EQ(m[3], "4") << "the life spent at the start is not given back";
    // A level missing from the cache ends with an error.
    const Process missing = Nestwell({"--level", "99999", "--autoplay"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("not in the level cache"), std::string::npos) << missing.err;
}

// The login and the lobby wait on the server's answers, whose speed varies; a seed still replays
// the level: the same turns and game time, as a fresh player each time.
TEST_F(StartupProcessTest, ALevelNumberPlaysTheSameForASeed) {
    auto withoutWall = [](const std::string& out) {
        return std::regex_replace(out, std::regex(" wall [0-9.]+"), "");
    };
    const Process first = Nestwell({"--level", "3", "--autoplay", "--seed", "7"});
    ASSERT_EQ(first.status, 0) << first.err;
    for (int run = 0; run < 2; ++run) {
        fs::remove_all(data);
        const Process again = Nestwell({"--level", "3", "--autoplay", "--seed", "7"});
        ASSERT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(withoutWall(again.out), withoutWall(first.out));
    }
}

}  // namespace
