// Tagged loggers and the shared switch, the error log file with its line format and roll-over,
// capture of errors, frame-loop exceptions and terminating exceptions, persistent whole texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "TestFolders.h"
#include "engine/core/World.h"
#include "framework/services/CrashManager.h"
#include "framework/services/Filelogger.h"
#include "framework/services/SharedLog.h"
#include "framework/services/TLog.h"

using namespace engine;
using namespace VexaFramework;
namespace fs = std::filesystem;

namespace {

// Reads in binary mode so that the bytes are compared as stored, line ends included. A file that
// cannot be opened gives an empty string, so a log that was never written shows up as a failed
// match and not as an exception.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Its exception leaves Update and has to be dealt with by the frame loop. The text "update broke"
// is what the log is searched for afterwards.
struct Thrower : Component {
    void Update() override { throw std::runtime_error("update broke"); }
};

// The roll-over counter and the log switch are static and outlive a single test, so both are put
// back around each one. Members are destroyed in reverse order, so the world goes before the
// folders its objects may still write to.
class LoggingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Filelogger::maxFileCounter = 0;
        SharedLog::set_logEnabled(true);
    }
    void TearDown() override { SharedLog::set_logEnabled(true); }
    fs::path ErrorFile() const { return folders.cache / "Log" / "error.txt"; }
    TestFolders folders;
    World world;
};

TEST_F(LoggingTest, OnlyErrorsAndExceptionsReachTheErrorFileWithStampAndDeviceBlock) {
    GameObject::Create("crash")->AddComponent<CrashManager>();
    TLog log("Tagged", true);
    log.Log("plain message");
    log.LogWarning("a warning");
    EXPECT_FALSE(fs::exists(ErrorFile()));
    // The placeholder {0} is filled with 12, giving "level 12 failed". The plain message and the
    // warning were sent through the same enabled logger, so the file appearing only now shows that
    // the severity decides what is written.
    log.LogError("level {0} failed", 12);
    std::string text = ReadText(ErrorFile());
    EXPECT_TRUE(std::regex_search(
        text, std::regex(R"(^\d{8} \d{2}:\d{2}:\d{2}\.\d{3} \[Tagged\] level 12 failed\n)")))
        << text;
    EXPECT_NE(text.find("dpi FullScreen False"), std::string::npos);
    EXPECT_NE(text.find(" Scene "), std::string::npos);
    EXPECT_NE(text.find(", Nestwell Version "), std::string::npos);
}

TEST_F(LoggingTest, CaptureEndsWithItsObject) {
    auto* holder = GameObject::Create("crash");
    holder->AddComponent<CrashManager>();
    // The shared logger stays on here, so the missing file can only come from the capture having
    // ended with its component.
    DestroyImmediate(holder);
    SharedLog::Error("after the capture went");
    EXPECT_FALSE(fs::exists(ErrorFile()));
}

// Constructing a TLog writes its flag into the one shared switch, so the latest constructor wins.
// The switch goes off, on, off here, and the logger made with true then loses its error because a
// later one was made with false.
TEST_F(LoggingTest, MakingALoggerSwitchesTheSharedLoggerForEverybody) {
    GameObject::Create("crash")->AddComponent<CrashManager>();
    TLog off("SceneController", false);
    EXPECT_FALSE(SharedLog::logEnabled());
    TLog errorsOnly("Other", true);
    EXPECT_TRUE(SharedLog::logEnabled());
    TLog offAgain("SceneController", false);
    errorsOnly.LogError("swallowed while the shared logger is off");
    EXPECT_FALSE(fs::exists(ErrorFile()));
    TLog unnamed;
    EXPECT_EQ(unnamed.tag(), "VexaFramework.TLog");
}

TEST_F(LoggingTest, FileRollsOverAboveTheLimitAndCountsWithinTheRun) {
    fs::create_directories(ErrorFile().parent_path());
    // Truncates the file to nothing, then stretches it to the wanted length without writing any
    // content. The stream is closed first so that no open handle holds the file while its size
    // changes.
    auto sized = [&](uintmax_t bytes) {
        std::ofstream(ErrorFile(), std::ios::binary | std::ios::trunc).close();
        fs::resize_file(ErrorFile(), bytes);
    };
    sized(static_cast<uintmax_t>(Filelogger::MaxFileSize));  // exactly the limit: still appended
    Filelogger::ErrorLog("at the limit");
    EXPECT_FALSE(fs::exists(ErrorFile().string() + ".max0"));

    // One byte over the limit is the smallest size that rolls over. The old file must keep its
    // full length under the ".max0" name, while the new message starts a fresh file.
    sized(static_cast<uintmax_t>(Filelogger::MaxFileSize) + 1);
    Filelogger::ErrorLog("first after roll-over");
    EXPECT_EQ(fs::file_size(ErrorFile().string() + ".max0"),
              static_cast<uintmax_t>(Filelogger::MaxFileSize) + 1);
    std::string fresh = ReadText(ErrorFile());
    // Matches the whole text, not a part of it: the fresh file holds this single line and nothing
    // carried over. There is no CrashManager in this test, and ErrorLog called directly adds no
    // device block.
    EXPECT_TRUE(
        std::regex_match(fresh, std::regex(R"(\d{8} \d{2}:\d{2}:\d{2}\.\d{3} first after roll-over\n)")))
        << fresh;

    // The first roll-over moved the counter from 0 to 1, so this one takes the suffix ".max1" and
    // leaves the counter at 2. The suffixes hold only because SetUp set the counter to 0.
    sized(static_cast<uintmax_t>(Filelogger::MaxFileSize) + 1);
    Filelogger::ErrorLog("second");
    EXPECT_TRUE(fs::exists(ErrorFile().string() + ".max1"));
    EXPECT_EQ(Filelogger::maxFileCounter, 2);
}

TEST_F(LoggingTest, ExceptionInTheFrameLoopIsWritten) {
    GameObject::Create("crash")->AddComponent<CrashManager>();
    GameObject::Create("thrower")->AddComponent<Thrower>();
    // The exception must not come out of StepFrame, or the test would fail here. The log names the
    // type with a dot, "std.runtime_error", and adds the callback it came from.
    world.StepFrame(0.016);
    std::string text = ReadText(ErrorFile());
    EXPECT_NE(text.find("std.runtime_error: update broke\nin Update\n"), std::string::npos) << text;
}

void Throw() {
    throw std::logic_error("escaped");
}
// An exception that reaches the edge of a noexcept function makes the language call
// std::terminate. That ends the process without any catch block getting a chance to log it.
void ThrowThroughNoexcept() noexcept {
    Throw();
}

TEST_F(LoggingTest, ExceptionThatEndsTheProgramIsWrittenBeforeItDies) {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child writes into this test's folders
    // The block runs in a child process, so its World and its death leave this process untouched.
    // Only the file in the shared folders comes back, which is why the log is read after the
    // macro.
    EXPECT_DEATH(
        {
            World inner;
            GameObject::Create("crash")->AddComponent<CrashManager>();
            ThrowThroughNoexcept();
        },
        "");
    std::string text = ReadText(ErrorFile());
    EXPECT_NE(text.find(" std.logic_error\nstd.logic_error: escaped\n"), std::string::npos) << text;
}

TEST_F(LoggingTest, PersistentTextsAreReplacedWholeAndMissingOnesReadEmpty) {
    EXPECT_EQ(Filelogger::LoadFileFromDocument("MustSendMessages.dat"), "");
    Filelogger::SaveFileToDocument("first, longer text", "MustSendMessages.dat", 0);
    // The second text is shorter than the first, so writing over the old bytes in place would
    // leave a tail behind "second". Reading it back through the logger and straight from disk must
    // give the same result.
    Filelogger::SaveFileToDocument("second", "MustSendMessages.dat", 3);
    EXPECT_EQ(Filelogger::LoadFileFromDocument("MustSendMessages.dat"), "second");
    EXPECT_EQ(ReadText(folders.data / "MustSendMessages.dat"), "second");
    for (auto& e : fs::directory_iterator(folders.data))
        EXPECT_EQ(e.path().filename(), "MustSendMessages.dat") << "temporary file left behind";
}

}  // namespace
