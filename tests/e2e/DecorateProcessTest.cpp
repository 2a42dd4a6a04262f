// `nestwell --headless --decorate EPISODE:SLOT:VARIANT` as its own process: choices placed in the
// first room through its screens and reported to the embedded server, kept over a restart, a
// slot the room does not offer yet, and a choice that cannot be read.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/support/GameStartFixture.h"

namespace {

class DecorateProcessTest : public testsupport::GameStartFixture {
protected:
    using Run = testsupport::GameRun;

    // The game with one --decorate per choice.
    Run Decorate(const std::vector<std::string>& choices) {
        std::vector<std::string> args;
        for (const std::string& c : choices) {
            args.push_back("--decorate");
            args.push_back(c);
        }
        return Nestwell(args);
    }
    static bool Has(const std::string& text, const std::string& line) {
        return text.find(line + "\n") != std::string::npos;
    }
};

TEST_F(DecorateProcessTest, ChoicesArePlacedReportedAndKeptOverARestart) {
    // A new player's first room offers its demolition slot (7) first, then slots 3 and 6.
    Run first = Decorate({"10011:7:0", "10011:6:1"});
    ASSERT_EQ(first.status, 0) << first.err.substr(first.err.size() > 2000 ? first.err.size() - 2000 : 0);
    EXPECT_TRUE(Has(first.out, "slot 1001107 variant 0")) << first.out;
    EXPECT_TRUE(Has(first.out, "slot 1001106 variant 1")) << first.out;
    EXPECT_TRUE(Has(first.out, "slot 1001101 variant -1")) << first.out;
    EXPECT_TRUE(
        std::regex_search(first.out, std::regex("\nepisode 10011 stars [0-3] coins [0-9]+ jewels [0-9]+\n")))
        << first.out;
    EXPECT_NE(first.err.find("POST /api/episode/save"), std::string::npos)
        << "the server prices and stores them";

    Run second = Decorate({"10011:6:2"});
    ASSERT_EQ(second.status, 0) << second.err.substr(second.err.size() > 2000 ? second.err.size() - 2000 : 0);
    EXPECT_TRUE(Has(second.out, "slot 1001107 variant 0")) << "kept over the restart\n" << second.out;
    EXPECT_TRUE(Has(second.out, "slot 1001106 variant 2")) << second.out;
}

TEST_F(DecorateProcessTest, ASlotTheRoomDoesNotOfferYetEndsWithTheOffer) {
    Run run = Decorate({"10011:1:0"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("slot 1001101 is not offered yet (offered now: 7)"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("episode "), std::string::npos);
}

TEST_F(DecorateProcessTest, AChoiceThatCannotBeReadIsAUsageError) {
    for (const char* bad : {"10011:7", "10011:0:0", "10011:7:5", "x:y:z"}) {
        Run run = Decorate({bad});
        EXPECT_EQ(run.status, 2) << bad;
        EXPECT_NE(run.err.find("--decorate"), std::string::npos) << bad;
    }
}

}  // namespace
