// `nestwell --headless --until-scene _2_Lobby --tap NAME --screenshot FILE` as its own process: the
// lobby's button is tapped through the event system once the lobby has settled, and the picture
// shows what it opened; a name that cannot be tapped ends the run without a picture.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/headless/HeadlessBackend.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

class ScreenshotTapProcessTest : public ::testing::Test {
protected:
    struct Run {
        int status = -1;
        std::string out, err;
    };
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root =
            fs::temp_directory_path() / ("nestwell-tap-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(root);
        fs::create_directories(root / "data");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    Run Nestwell(std::vector<std::string> args) {
        const std::string tag = std::to_string(++runs);
        const fs::path outPath = root / ("out" + tag), errPath = root / ("err" + tag);
        std::vector<std::string> all{NESTWELL_EXE, "--headless", "--data-dir", (root / "data").string()};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        Run run;
        if (posix_spawn(&pid, NESTWELL_EXE, &actions, nullptr, argv.data(), environ) == 0) {
            int wstatus = 0;
            waitpid(pid, &wstatus, 0);
            run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        run.out = Read(outPath);
        run.err = Read(errPath);
        return run;
    }
    static std::string Tail(const std::string& text) {
        return text.substr(text.size() > 2000 ? text.size() - 2000 : 0);
    }
    // The brightness (0 to 765) at the left edge of the screen, halfway up: the room's wall in the
    // lobby, under the episode select's dim when that is open.
    static int LeftMiddle(const engine::ScreenPixels& px) {
        const engine::ScreenPixels::Rgba c = px.At(8, px.height / 2);
        return c.r + c.g + c.b;
    }

    fs::path root;
    int runs = 0;
};

TEST_F(ScreenshotTapProcessTest, TheTappedEpisodeButtonOpensTheSelectWindowBeforeThePicture) {
    // A player past the first lobby's cutscene and tutorial, whose lobby shows its controls.
    Run placed = Nestwell({"--decorate", "10011:7:0"});
    ASSERT_EQ(placed.status, 0) << Tail(placed.err);

    const std::string lobby = (root / "lobby.png").string(), select = (root / "select.png").string();
    Run plain = Nestwell({"--until-scene", "_2_Lobby", "--window-size", "1600x720", "--screenshot", lobby});
    ASSERT_EQ(plain.status, 0) << Tail(plain.err);
    Run tapped = Nestwell({"--until-scene", "_2_Lobby", "--window-size", "1600x720", "--tap", "EpisodeButton",
                           "--screenshot", select});
    ASSERT_EQ(tapped.status, 0) << Tail(tapped.err);
    EXPECT_NE(tapped.out.find("tapped EpisodeButton\n"), std::string::npos) << tapped.out;
    EXPECT_LT(tapped.out.find("tapped EpisodeButton"), tapped.out.find("screenshot written"))
        << "the tap comes before the picture\n"
        << tapped.out;

    engine::ScreenPixels before, after;
    ASSERT_EQ(engine::HeadlessBackend::LoadPng(lobby, before), "");
    ASSERT_EQ(engine::HeadlessBackend::LoadPng(select, after), "");
    EXPECT_EQ(after.width, 1600);
    EXPECT_EQ(after.height, 720);
    EXPECT_LT(LeftMiddle(after) + 150, LeftMiddle(before)) << "the select window's dim covers the room";
}

TEST_F(ScreenshotTapProcessTest, ANameThatCannotBeTappedEndsTheRunWithoutAPicture) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const std::string shot = (root / "shot.png").string();
    const std::vector<Case> cases = {
        {{"--until-scene", "_2_Lobby", "--tap", "NoSuchButton", "--screenshot", shot},
         1,
         "--tap NoSuchButton names no object that is shown"},
        {{"--until-scene", "_2_Lobby", "--tap", "slot:42", "--screenshot", shot},
         1,
         "--tap slot:42 is not a slot of the room shown"},
        {{"--tap", "EpisodeButton", "--screenshot", shot}, 2, "--tap requires --until-scene"},
    };
    for (const Case& c : cases) {
        Run run = Nestwell(c.args);
        EXPECT_EQ(run.status, c.status) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << Tail(run.err);
        EXPECT_FALSE(fs::exists(shot)) << c.message;
    }
}

}  // namespace
