// The test level service: its stand-in answers one question, a level by a whole-number gid, and
// refuses anything else; the game's side reads only a well-formed answer for the asked level and
// puts it into the level cache, and a failed answer changes nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "NestwellPaths.h"
#include "data/DataManager.h"
#include "debug/tools/TestLevelServer.h"
#include "debug/tools/TestLevelService.h"
#include "engine/core/World.h"
#include "engine/io/HttpClient.h"
#include "framework/services/Singleton.h"
#include "server/rules/ServerContent.h"

namespace {

// Holds the two ends of the level question to each other. The first two tests call the server's
// `Handle` and the game's `ParseReply` directly, without HTTP, on content that is loaded at the
// first call and then shared read-only. The last test starts a real server and runs a world's
// frames until the fetch callback has fired, then looks at the level cache. Its server reads the
// content folder itself and does not use the shared copy.
const nestwell::server::ServerContent& Shipped() {
    static const nestwell::server::ServerContent content = [] {
        nestwell::server::ServerContent c;
        c.Load(std::filesystem::path(NESTWELL_SOURCE_DIR) / "content");
        return c;
    }();
    return content;
}

// Builds a question that is right in everything but its condition, so a refusal can only come from
// `where`. The 404 case shows that the rest of the form is accepted.
std::string Where(const nlohmann::json& where) {
    return nlohmann::json{{"cmd", "get_data"},
                          {"id", 0},
                          {"params", {{"op", "select"}, {"from", "spec_game"}, {"where", where}}}}
        .dump();
}

// The status tells three outcomes apart: 200 for a record, 404 for a proper question about a level
// that is not there, 400 for a question that is refused.
struct QuestionCase {
    const char* name;
    std::string commands;
    int status;
};

TEST(TestLevelServer, AnswersOnlyALevelByAWholeNumberGid) {
    // Most bad gids would turn into the existing level 3 if read loosely, and so answer 200. 3.5
    // cut to a whole number is 3, and 4294967299 is 2^32 + 3, which leaves 3 when cut to 32 bits,
    // so the range has to be checked before narrowing.
    const QuestionCase cases[] = {
        {"the game's own question", TestLevelService::CommandsText(3), 200},
        {"the old test lobby's sandbox question", TestLevelService::CommandsText(3, true), 200},
        {"a level that does not exist", Where({{"gid", 99999}}), 404},
        {"gid as text", Where({{"gid", "3"}}), 400},
        {"gid as text that reads as a condition", Where({{"gid", "3 or 1=1"}}), 400},
        {"gid with a fraction", Where({{"gid", 3.5}}), 400},
        {"gid 0", Where({{"gid", 0}}), 400},
        {"a negative gid", Where({{"gid", -3}}), 400},
        {"a gid past 32 bits", Where({{"gid", 4294967299LL}}), 400},
        {"gid as a list", Where({{"gid", {1, 2}}}), 400},
        {"a second condition", Where({{"gid", 3}, {"uid", 1}}), 400},
        {"no condition", Where(nlohmann::json::object()), 400},
        {"another table",
         nlohmann::json{{"cmd", "get_data"},
                        {"params", {{"op", "select"}, {"from", "users"}, {"where", {{"gid", 3}}}}}}
             .dump(),
         400},
        {"another operation",
         nlohmann::json{{"cmd", "get_data"},
                        {"params", {{"op", "delete"}, {"from", "spec_game"}, {"where", {{"gid", 3}}}}}}
             .dump(),
         400},
        {"another command", nlohmann::json{{"cmd", "set_data"}}.dump(), 400},
        {"not JSON", "cmd=get_data", 400},
        {"nothing", "", 400},
    };
    for (const QuestionCase& c : cases) {
        const TestLevelServer::Answer answer = TestLevelServer::Handle(c.commands, Shipped());
        EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.body;
        // Refusals must carry JSON as well. With exceptions turned off, a bad body gives a
        // discarded value, and the failure is reported under the case's name.
        EXPECT_FALSE(nlohmann::json::parse(answer.body, nullptr, false).is_discarded()) << c.name;
    }
    // Passes the server's own body to the game's parser, so a change of format on one side alone
    // fails here.
    const TestLevelServer::Answer ok = TestLevelServer::Handle(TestLevelService::CommandsText(3), Shipped());
    const TestLevelService::Reply reply = TestLevelService::ParseReply(ok.body, 3);
    ASSERT_TRUE(reply.level) << reply.error;
    EXPECT_EQ(reply.level->gid, 3);
}

TEST(TestLevelService, ReadsOnlyAWellFormedAnswerForTheAskedLevel) {
    // The record travels as text inside the JSON: a list holding an object whose `result` is a
    // string to be parsed again. The bad bodies each break one layer of that. The last is well
    // formed throughout and fails only because level 4 answers a question for level 3.
    const std::string record3 = Shipped().Level(3)->dump();
    const struct {
        const char* name;
        std::string body;
    } bad[] = {
        {"not JSON", "<html>"},
        {"an object, not a list", nlohmann::json{{"result", record3}}.dump()},
        {"an empty list", "[]"},
        {"no result", nlohmann::json::array({{{"rows", 1}}}).dump()},
        {"the record as an object, not its text",
         nlohmann::json::array({{{"result", *Shipped().Level(3)}}}).dump()},
        {"a result that is not JSON", nlohmann::json::array({{{"result", "{gid"}}}).dump()},
        {"a record whose fields have the wrong types",
         nlohmann::json::array({{{"result", "{\"gid\": 3, \"move\": \"many\"}"}}}).dump()},
        {"the record of another level",
         nlohmann::json::array({{{"result", Shipped().Level(4)->dump()}}}).dump()},
    };
    for (const auto& c : bad) {
        const TestLevelService::Reply reply = TestLevelService::ParseReply(c.body, 3);
        EXPECT_FALSE(reply.level) << c.name;
        // A refusal needs a reason too, since callers show `error` when there is no level.
        EXPECT_FALSE(reply.error.empty()) << c.name;
    }
}

// The game asks the stand-in over HTTP, in a world of the test's own.
class TestLevelRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        SingletonQuitFlags::ClearAll();
        world.MakeCurrent();
        ASSERT_TRUE(server.Start(std::filesystem::path(NESTWELL_SOURCE_DIR) / "content"));
        // Emptied so that a record left by an earlier test in this process cannot pass for a
        // fetched one.
        DataManager::LevelData().lastDownloadedLevelData.reset();
    }

    // Fetches `gid` and runs frames until the answer has come.
    TestLevelService::Reply Fetch(int32_t gid) {
        std::optional<TestLevelService::Reply> got;
        TestLevelService::Instance()->Fetch(gid, [&got](const TestLevelService::Reply& r) { got = r; });
        auto http = world.GetService<engine::HttpClient>();
        // Ends as soon as the callback has filled `got`, or after 2000 frames without an answer.
        for (int i = 0; i < 2000 && !got; ++i) {
            world.StepFrame(1.0 / 60.0);
            http->WaitForActivity(5);
        }
        EXPECT_TRUE(got) << "no answer for level " << gid;
        // Without an answer this gives an empty reply, so the caller's checks fail instead of
        // reading an empty optional.
        return got.value_or(TestLevelService::Reply{});
    }

    engine::World world;
    // Declared after the world, so it is destroyed first.
    TestLevelServer server;
};

TEST_F(TestLevelRoundTrip, AFetchedRecordIsWhatTheLevelCacheAnswersAndAFailureChangesNothing) {
    TestLevelService::Instance()->host = server.BaseUrl();
    const TestLevelService::Reply seven = Fetch(7);
    ASSERT_TRUE(seven.level) << seven.error;
    const LevelData* cached = DataManager::LevelData().GetLevelData(7);
    ASSERT_NE(cached, nullptr);
    // Compares the whole record, not just the gid, so a field lost on the way into the cache
    // shows.
    EXPECT_EQ(*cached, *seven.level);

    const TestLevelService::Reply missing = Fetch(99999);
    EXPECT_FALSE(missing.level);
    EXPECT_NE(missing.error.find("99999"), std::string::npos) << missing.error;
    // Level 7 must still be there after the 404: a failed fetch may neither clear nor replace it.
    ASSERT_NE(DataManager::LevelData().GetLevelData(7), nullptr);
    EXPECT_EQ(DataManager::LevelData().GetLevelData(7)->gid, 7);

    // No service at that address: an error, and the cache as it was.
    TestLevelService::Instance()->host = "http://127.0.0.1:1";
    // A failed connection must reach the callback as well, or `Fetch` would use up its frames and
    // report no answer.
    const TestLevelService::Reply unreachable = Fetch(8);
    EXPECT_FALSE(unreachable.level);
    // Level 8 was not fetched before, so a null here shows that the failure stored nothing.
    EXPECT_EQ(DataManager::LevelData().GetLevelData(8), nullptr);
    world.NotifyApplicationQuit();
}

}  // namespace
