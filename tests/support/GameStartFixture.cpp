/*
 * Gives a test its own temporary folder and, when the game is to run in the test's process, points
 * the engine's data path there and starts a server on it. A child run goes from Nestwell, which
 * adds the headless and data-folder flags, to Run, which spawns the program with its output sent
 * to files, waits in EndsBefore, reaps it and reads the files back. SetUp must come first, because
 * the data flag and the output file names are built from its folder.
 */
#include "GameStartFixture.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/io/Assets.h"
#include "engine/io/Preferences.h"

extern char** environ;

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// A folder name part made of the test's names: letters, digits and '-' only.
std::string Tag(std::string text) {
    // The cast is needed because std::isalnum is undefined for a negative char. A parameterised
    // name such as Suite/0 becomes Suite-0, so its slash cannot open a subfolder.
    for (char& c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '-';
    return text;
}

// The whole text of a file; empty when it cannot be read.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Waits until `pid` has ended or `deadline` has passed; true when it has ended (not yet reaped).
// It blocks on the process's descriptor, which becomes readable when the process ends. Where the
// system has no process descriptors it answers true at once and the caller's wait has no deadline.
bool EndsBefore(pid_t pid, std::chrono::steady_clock::time_point deadline) {
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0)
        return true;
    bool ended = false;
    for (;;) {
        // The time left is worked out afresh on each pass, so an interrupted poll does not restart
        // the whole wait. Less than a millisecond truncates to 0 and counts as the deadline
        // passed.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{.fd = fd, .events = POLLIN, .revents = 0};
        // poll takes its timeout as an int, so a longer wait is cut to INT_MAX milliseconds; a
        // result of 0 only goes round the loop to check the deadline again.
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), INT_MAX)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready != 0) {
            ended = true;
            break;
        }
    }
    ::close(fd);
    return ended;
}

}  // namespace

void GameStartFixture::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps apart test processes that run the same test at once.
    root = fs::temp_directory_path() / ("nestwell-" + Tag(info->test_suite_name()) + "-" + Tag(info->name()) +
                                        "-" + std::to_string(::getpid()));
    data = root / "data";
    fs::remove_all(root);
    fs::create_directories(data);
    if (_start != GameStart::THIS_PROCESS)
        return;
    engine::Assets::SetPersistentDataPath(data);
    engine::Preferences::ResetShared();
    // A failed start leaves SetUp here; gtest then skips the test body but still calls TearDown.
    ASSERT_TRUE(server.Start({.port = 0,
                              .db = root / "server.db",
                              .content = engine::Assets::ContentPath(),
                              .logRequests = false}))
        << "the local server did not start";
}

void GameStartFixture::TearDown() {
    if (_start == GameStart::THIS_PROCESS) {
        // The server's database lies under root, so the server is stopped before the folder is
        // removed.
        server.Stop();
        engine::Preferences::ResetShared();
        engine::Assets::ResetPaths();
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

GameRun GameStartFixture::Nestwell(const std::vector<std::string>& args, std::chrono::seconds deadline) {
    std::vector<std::string> all{"--headless", "--data-dir", data.string()};
    all.insert(all.end(), args.begin(), args.end());
    // The counter gives each run its own output files: run1.out and run1.err, then run2.out and
    // run2.err.
    return Run(NESTWELL_EXE, all, root / ("run" + std::to_string(++_runs)), deadline);
}

GameRun GameStartFixture::Run(const fs::path& program, const std::vector<std::string>& args,
                              const fs::path& outputPrefix, std::chrono::seconds deadline) {
    const fs::path outPath = outputPrefix.string() + ".out", errPath = outputPrefix.string() + ".err";
    std::vector<std::string> all{program.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of `all`, so `all` must not change or go away before the spawn.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    const auto until = std::chrono::steady_clock::now() + deadline;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);

    GameRun run;
    // posix_spawn returns its error number instead of setting errno, hence strerror on the result.
    if (spawned != 0) {
        run.err = program.string() + " could not be started: " + std::strerror(spawned);
        return run;
    }
    if (!EndsBefore(pid, until)) {
        ::kill(pid, SIGKILL);
        run.timedOut = true;
    }
    int wstatus = 0;
    // The wait also reaps a killed process, whose status stays -1. Otherwise exit code 3 gives 3,
    // and an end by signal gives -1.
    if (::waitpid(pid, &wstatus, 0) == pid && !run.timedOut)
        run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    run.out = ReadText(outPath);
    run.err = ReadText(errPath);
    if (run.timedOut)
        run.err += "\n" + program.filename().string() + " killed: still running after " +
                   std::to_string(deadline.count()) + " s\n";
    return run;
}

}  // namespace testsupport
