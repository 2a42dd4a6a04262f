// `nestwell --headless --decorate EPISODE:SLOT:VARIANT` as its own process: choices placed in the
// first room through its screens and reported to the embedded server, kept over a restart, a
// slot the room does not offer yet, a choice that cannot be read, and a full room whose clear
// plays once.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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
    static size_t Count(const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
    // Episode `code`'s record in a career progress document.
    static nlohmann::json EpisodeRecord(const nlohmann::json& career, int code) {
        for (const auto& record : career.value("episodeProgressInfo", nlohmann::json::array()))
            if (record.value("episodeCode", 0) == code)
                return record;
        return {};
    }
    // The career progress as the device keeps it, and as the embedded server stores it.
    nlohmann::json DeviceCareer() {
        std::ifstream in(root / "data" / "cacheEpisodeProgress.dat");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return nlohmann::json::parse(text, nullptr, false);
    }
    nlohmann::json ServerCareer() {
        nlohmann::json career;
        sqlite3* db = nullptr;
        const std::string path = (root / "data" / "server" / "nestwell-server.db").string();
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "SELECT career_json FROM players", -1, &st, nullptr);
            if (st && sqlite3_step(st) == SQLITE_ROW)
                career = nlohmann::json::parse(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                               nullptr, false);
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return career;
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

TEST_F(DecorateProcessTest, AFullRoomPlaysItsClearOnceAcrossRestarts) {
    // Every slot of the first room within a new player's coins and jewels, in the order offered;
    // the run ends as the epilogue starts, before the clear is reported.
    Run fill =
        Decorate({"10011:7:0", "10011:6:1", "10011:3:1", "10011:1:0", "10011:2:0", "10011:4:0", "10011:5:2"});
    ASSERT_EQ(fill.status, 0) << fill.err.substr(fill.err.size() > 2000 ? fill.err.size() - 2000 : 0);
    EXPECT_EQ(EpisodeRecord(ServerCareer(), 10011).value("isEpiloguePlayed", true), false);

    // The next start plays the epilogue that was cut short, and the clear with it.
    Run clear = Decorate({"10011:1:2"});
    ASSERT_EQ(clear.status, 0) << clear.err.substr(clear.err.size() > 2000 ? clear.err.size() - 2000 : 0);
    EXPECT_EQ(Count(clear.err, "POST /api/episode/clear"), 1u) << "the clear is reported";
    EXPECT_EQ(EpisodeRecord(ServerCareer(), 10011).value("isEpiloguePlayed", false), true)
        << "the server keeps the epilogue mark";
    EXPECT_EQ(EpisodeRecord(DeviceCareer(), 10011).value("isEpiloguePlayed", false), true)
        << "so does the device, after the progress was read again";

    // The room is still the current one: entering it again plays neither epilogue nor clear.
    Run again = Nestwell({"--until-scene", "_2_Lobby"});
    ASSERT_EQ(again.status, 0) << again.err.substr(again.err.size() > 2000 ? again.err.size() - 2000 : 0);
    EXPECT_EQ(Count(again.err, "EpisodeRewardPopup OnComplete."), 0u) << "no epilogue a second time";
    EXPECT_EQ(Count(again.err, "POST /api/episode/clear"), 0u);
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
