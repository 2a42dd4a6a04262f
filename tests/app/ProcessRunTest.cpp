// How the shared fixture reports a run of a program: its exit status and both outputs, a crash,
// a run killed at its deadline, and a program that cannot be started. The e2e and app tests read
// the game's runs through it, so a run it misreports would pass or fail them for the wrong reason.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/GameStartFixture.h"

namespace {

using namespace std::chrono_literals;

class ProcessRunTest : public testsupport::GameStartFixture {};

TEST_F(ProcessRunTest, ARunReportsHowTheProgramEndedAndWhatItWrote) {
    struct Case {
        const char* what;
        std::string program;
        std::vector<std::string> args;
        std::chrono::seconds deadline;
        int status;
        bool timedOut;
        std::string out, err;  // the whole output; for err, a part of it
    } cases[] = {
        {"an exit with both outputs",
         "/bin/sh",
         {"-c", "echo out; echo err >&2; exit 3"},
         60s,
         3,
         false,
         "out\n",
         "err\n"},
        {"a crash", "/bin/sh", {"-c", "echo before; kill -9 $$"}, 60s, -1, false, "before\n", ""},
        // Past its deadline before it could end: killed at once, whatever it was doing.
        {"a run past its deadline",
         "/bin/sh",
         {"-c", "while :; do :; done"},
         0s,
         -1,
         true,
         "",
         "sh killed: still running after 0 s"},
        {"a program that is not there",
         (root / "no-such-program").string(),
         {},
         60s,
         -1,
         false,
         "",
         "could not be started"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const testsupport::GameRun run = Run(c.program, c.args, root / std::to_string(++n), c.deadline);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.timedOut, c.timedOut);
        EXPECT_EQ(run.out, c.out);
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
}

}  // namespace
