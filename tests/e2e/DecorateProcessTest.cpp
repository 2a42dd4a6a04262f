// `nestwell --headless --decorate EPISODE:SLOT:VARIANT` as its own process: choices placed in the
// first room through its screens and reported to the embedded server, kept over a restart, a
// slot the room does not offer yet, and a choice that cannot be read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

class DecorateProcessTest : public ::testing::Test {
protected:
    struct Run {
        int status = -1;
        std::string out, err;
    };
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() /
               ("nestwell-decorate-" + std::to_string(::getpid()) + "-" + info->name());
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
    Run Nestwell(const std::vector<std::string>& choices) {
        const std::string tag = std::to_string(++runs);
        const fs::path outPath = root / ("out" + tag), errPath = root / ("err" + tag);
        std::vector<std::string> all{NESTWELL_EXE, "--headless", "--data-dir", (root / "data").string()};
        for (const std::string& c : choices) {
            all.push_back("--decorate");
            all.push_back(c);
        }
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
    static bool Has(const std::string& text, const std::string& line) {
        return text.find(line + "\n") != std::string::npos;
    }

    fs::path root;
    int runs = 0;
};

TEST_F(DecorateProcessTest, ChoicesArePlacedReportedAndKeptOverARestart) {
    // A new player's first room offers its demolition slot (7) first, then slots 3 and 6.
    Run first = Nestwell({"10011:7:0", "10011:6:1"});
    ASSERT_EQ(first.status, 0) << first.err.substr(first.err.size() > 2000 ? first.err.size() - 2000 : 0);
    EXPECT_TRUE(Has(first.out, "slot 1001107 variant 0")) << first.out;
    EXPECT_TRUE(Has(first.out, "slot 1001106 variant 1")) << first.out;
    EXPECT_TRUE(Has(first.out, "slot 1001101 variant -1")) << first.out;
    EXPECT_TRUE(
        std::regex_search(first.out, std::regex("\nepisode 10011 stars [0-3] coins [0-9]+ jewels [0-9]+\n")))
        << first.out;
    EXPECT_NE(first.err.find("POST /api/episode/save"), std::string::npos)
        << "the server prices and stores them";

    Run second = Nestwell({"10011:6:2"});
    ASSERT_EQ(second.status, 0) << second.err.substr(second.err.size() > 2000 ? second.err.size() - 2000 : 0);
    EXPECT_TRUE(Has(second.out, "slot 1001107 variant 0")) << "kept over the restart\n" << second.out;
    EXPECT_TRUE(Has(second.out, "slot 1001106 variant 2")) << second.out;
}

TEST_F(DecorateProcessTest, ASlotTheRoomDoesNotOfferYetEndsWithTheOffer) {
    Run run = Nestwell({"10011:1:0"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("slot 1001101 is not offered yet (offered now: 7)"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("episode "), std::string::npos);
}

TEST_F(DecorateProcessTest, AChoiceThatCannotBeReadIsAUsageError) {
    for (const char* bad : {"10011:7", "10011:0:0", "10011:7:5", "x:y:z"}) {
        Run run = Nestwell({bad});
        EXPECT_EQ(run.status, 2) << bad;
        EXPECT_NE(run.err.find("--decorate"), std::string::npos) << bad;
    }
}

}  // namespace
