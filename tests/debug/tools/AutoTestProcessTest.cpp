// `nestwell --headless --autotest FROM:TO --repeat N --seed S` as a tester runs it: through the
// login, the lobby's test menu and the auto-test lobby, one line per level played and a summary;
// the same seed plays the same run, a level the service does not have ends the run with a
// failure, and a range that makes no sense is refused before anything starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/GameStartFixture.h"

namespace {

class AutoTestProcessTest : public testsupport::GameStartFixture {};

std::vector<std::string> Lines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(AutoTestProcessTest, PlaysTheRangeThroughTheLobbyOneLinePerLevelAndASummary) {
    const testsupport::GameRun run = Nestwell({"--autotest", "2:3", "--repeat", "2", "--seed", "4"});
    ASSERT_EQ(run.status, 0) << run.err.substr(run.err.size() > 3000 ? run.err.size() - 3000 : 0);
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 5u) << run.out;
    const std::regex level(R"(level (\d+) result (SUCCESS|FAIL) turns \d+ moves \d+ coins \d+ lives \d+)");
    const char* order[] = {"2", "3", "2", "3"};
    int won = 0;
    for (size_t i = 0; i < 4; ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, level)) << lines[i];
        EXPECT_EQ(m[1], order[i]) << lines[i];
        won += m[2] == "SUCCESS";
    }
    EXPECT_EQ(lines[4], "autotest levels 2 runs 4 won " + std::to_string(won) + " lost " +
                            std::to_string(4 - won) + " stuck 0");
}

TEST_F(AutoTestProcessTest, TheSameSeedPlaysTheSameRun) {
    const testsupport::GameRun first = Nestwell({"--autotest", "1:2", "--seed", "11"});
    // The second run starts from a new player, as the first did.
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    const testsupport::GameRun second = Nestwell({"--autotest", "1:2", "--seed", "11"});
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(first.out, second.out);
}

TEST_F(AutoTestProcessTest, ALevelTheServiceDoesNotHaveFailsTheRun) {
    const testsupport::GameRun run = Nestwell({"--autotest", "99998:99999"});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.out.find("level 99998 result MISSING"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("autotest levels 2 runs 2 won 0 lost 0 stuck 2"), std::string::npos) << run.out;
}

TEST_F(AutoTestProcessTest, RefusesARangeThatMakesNoSense) {
    for (const char* range : {"5:2", "0:3", "3", "a:b", "2:"}) {
        const testsupport::GameRun run = Nestwell({"--autotest", range});
        EXPECT_EQ(run.status, 2) << range << ": " << run.err;
        EXPECT_EQ(run.out, "") << range;
    }
}

}  // namespace
