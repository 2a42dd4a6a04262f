// The maker's analytics client and its prediction events against the real local server on
// loopback: posts end at their time-outs, a quit with an event in flight keeps it and the
// endpoint counts it once, resend passes do not overlap, the time is written on the 24-hour
// clock; and the SDK initialiser's play-time reporter names the player and stops.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "NestwellPaths.h"
#include "ServicesWorld.h"
#include "data/DataManager.h"
#include "engine/io/Assets.h"
#include "engine/io/HttpClient.h"
#include "server/LocalServer.h"
#include "server/store/SqliteDatabase.h"
#include "server/store/SqliteStatement.h"
#include "services/maker/SDKInitializer.h"
#include "services/maker/TvnAppEvent.h"
#include "services/maker/TvnAppUserPredictionModelEvent.h"

namespace services_test {
namespace {

using Tolvane::Analytics::TvnAppEvent;
using TolvaneAnalytics::TvnAppUserPredictionModelEvent;
using Kind = TvnAppUserPredictionModelEvent::Kind;

// A port that takes connections into its backlog and never answers.
class SilentPort {
public:
    // The constructor binds to a port the kernel picks, starts listening, then reads the chosen
    // number back, so Url() is usable as soon as the object exists.
    SilentPort() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // No accept() is needed: the kernel completes the TCP handshake for connections in the
        // backlog. A client therefore connects and sends, then waits for a reply that does not
        // come, which exercises the request time-out rather than the connect one.
        listen(fd_, 16);
        // getsockname takes the buffer size in and writes the used size back, so it needs a
        // variable. The port it fills in is in network byte order.
        socklen_t size = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~SilentPort() { close(fd_); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/maker/events"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Gives each test a folder named from the process id and the test name, with its own server and
// database inside, so parallel test processes do not meet. The client and the event sender are
// singletons, so SetUp writes the client's settings again for each test.
class MakerAnalytics : public ServicesWorld {
protected:
    void SetUp() override {
        ServicesWorld::SetUp();
        dir = std::filesystem::temp_directory_path() /
              ("maker-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
        previousData = engine::Assets::PersistentDataPath();
        engine::Assets::SetPersistentDataPath(dir / "data");
        // Port 0 asks for a free port, so the endpoint can be built from BaseUrl() only after
        // Start. If the start fails, the assertion leaves SetUp and gtest skips the test body but
        // still runs TearDown.
        ASSERT_TRUE(server.Start(
            {.port = 0, .db = dir / "server.db", .content = NESTWELL_CONTENT_DIR, .logRequests = false}));
        endpoint = server.BaseUrl() + "/maker/events";
        client().token = "0123456789abcdef0123456789abcdef";
        client().SetDefaultBaseURL(endpoint);
        // Time-outs of 0.3 s end a silent post well inside the 3 s which the time-out test allows.
        // A test that needs a post to stay open raises requestTimeout itself.
        client().requestTimeout = 0.3;
        client().connectTimeout = 0.3;
    }
    // The base class is torn down first, while the server and the data folder still exist. The
    // server stops before remove_all deletes the database file it has open.
    void TearDown() override {
        ServicesWorld::TearDown();
        server.Stop();
        engine::Assets::SetPersistentDataPath(previousData);
        std::filesystem::remove_all(dir);
    }

    TvnAppEvent& client() { return *TvnAppEvent::Instance(); }
    TvnAppUserPredictionModelEvent& events() { return *TvnAppUserPredictionModelEvent::Instance(); }

    // Frames until `done` holds, waiting on the sockets between frames.
    bool RunUntil(const std::function<bool()>& done, double seconds = 5) {
        // The deadline is real time, while each StepFrame advances the game by 1/60 s. Game time
        // and the limit in seconds can therefore drift apart.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            // The limit is looked at after done(), so a condition that comes true late still
            // counts as success.
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            world->StepFrame(1.0 / 60);
            world->GetService<engine::HttpClient>()->WaitForActivity(5);
        }
        return true;
    }
    // Counts the stored events of one name. Each call opens a fresh connection, so polling it from
    // RunUntil sees what the server has committed since the previous poll.
    int64_t Rows(const std::string& eventName) {
        // The server's own table, read through a second connection.
        nestwell::server::SqliteDatabase db;
        db.Open(dir / "server.db");
        nestwell::server::SqliteStatement count(
            db, "SELECT COUNT(*) FROM maker_analytics_events WHERE event_name = ?");
        count.Bind(1, eventName);
        return count.Step() ? count.ColumnInt(0) : 0;
    }
    // The last argument turns parse exceptions off: a missing or malformed file gives a discarded
    // JSON value, not a throw.
    nlohmann::json File(const char* name) {
        std::ifstream in(dir / "data" / name);
        return nlohmann::json::parse(in, nullptr, false);
    }
    // A new run of the game: the prediction sender starts again from its files.
    void Restart() {
        // Destroys the sender's object alone and steps a frame before events() is used again. The
        // client's settings, the server and the files on disk carry over.
        engine::Destroy(events().gameObject());
        world->StepFrame(1.0 / 60);
    }

    std::filesystem::path dir;
    std::filesystem::path previousData;
    nestwell::server::LocalServer server;
    std::string endpoint;
};

TEST_F(MakerAnalytics, APostToAnEndpointThatNeverAnswersEndsAtItsTimeOut) {
    SilentPort silent;
    // The optional separates "no answer yet" from "answered with failure", which a plain bool
    // could not do.
    std::optional<std::pair<bool, std::string>> answer;
    client().Post(silent.Url(), "{}", [&](bool ok, const std::string& text) { answer.emplace(ok, text); });
    ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }, 3)) << "a silent endpoint holds a post forever";
    EXPECT_FALSE(answer->first);

    answer.reset();
    // With the network off, even the working endpoint must fail, and the text must be the
    // NotReachable constant. The answer still comes from a later frame, so callers may finish
    // their own set-up after Post returns.
    engine::Reachability::SetReachable(false);
    client().Post(endpoint, "{}", [&](bool ok, const std::string& text) { answer.emplace(ok, text); });
    EXPECT_FALSE(answer.has_value()) << "never inside the call";
    ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->second, TvnAppEvent::NotReachable);
}

TEST_F(MakerAnalytics, ReportsBeforeInitializePostNothingAndInitializeIsStoredOnce) {
    // An empty token puts the client back to its state before Initialize, undoing what SetUp
    // stored. The report must then log one error.
    client().token.clear();
    client().ReportProgress(3);
    EXPECT_EQ(ErrorCount("Initialize 를 먼저 수행하세요."), 1u);
    TvnAppEvent::Initialize("0123456789abcdef0123456789abcdef", "");
    ASSERT_TRUE(RunUntil([&] { return client().ISReady; }));
    client().ReportProgress(3);
    ASSERT_TRUE(RunUntil([&] { return Rows("progress") == 1; }));
    // The test makes no engagement report of its own, so this single row comes from initialising.
    // It is counted after the progress row has arrived.
    EXPECT_EQ(Rows("user_engagement"), 1);
}

TEST_F(MakerAnalytics, TheEventTimeIsWrittenOnTheTwentyFourHourClock) {
    struct Case {
        int64_t unixSeconds;
        const char* wdate;
        const char* key;
    };
    // The expected texts are in UTC. That day began at 1614902400, so 1614953229 is 50829 s later:
    // 14 h, 7 min and 9 s, or 14:07:09. The last case is 86399 s in, one second before the date
    // changes.
    const Case cases[] = {
        {1614953229, "2021-03-05 14:07:09", "2021-03-05"},  // afternoon: 14, not 02
        {1614904200, "2021-03-05 00:30:00", "2021-03-05"},  // just after midnight: 00, not 12
        {1614947400, "2021-03-05 12:30:00", "2021-03-05"},
        {1614988799, "2021-03-05 23:59:59", "2021-03-05"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TvnAppUserPredictionModelEvent::WDate(c.unixSeconds), c.wdate);
        EXPECT_EQ(TvnAppUserPredictionModelEvent::WDateKey(c.unixSeconds), c.key);
    }
}

TEST_F(MakerAnalytics, AQuitWithAnEventInFlightKeepsItAndTheEndpointCountsItOnce) {
    SilentPort silent;
    client().SetDefaultBaseURL(silent.Url());
    // Thirty seconds is far longer than the five frames below, so the post cannot time out and is
    // still unanswered when the save runs.
    client().requestTimeout = 30;
    events().LoadUnSendRequests();
    events().Send_UserPredictionModel_StartSession(0, 1, 0, 0);
    for (int i = 0; i < 5; ++i) world->StepFrame(1.0 / 60);
    ASSERT_EQ(events().inFlightCount(Kind::Start), 1u);
    // The game quits now: the network client's save runs.
    events().SaveUnsentMessagesToFile();
    nlohmann::json saved = File(TvnAppUserPredictionModelEvent::startFileName);
    ASSERT_EQ(saved["eventList"].size(), 1u) << "the event in flight is kept";
    // The saved event carries its event_uid, so later deliveries from this file present the same
    // id to the endpoint.
    EXPECT_FALSE(saved["eventList"][0].value("event_uid", "").empty());
    EXPECT_EQ(saved["eventList"][0]["event_params"]["event_start_item1"], 1);

    Restart();
    client().SetDefaultBaseURL(endpoint);
    events().LoadUnSendRequests();
    // The row can be in the database before the client has handled the answer. Waiting for the
    // in-flight count to reach zero as well makes the file check below meaningful.
    ASSERT_TRUE(RunUntil(
        [&] { return Rows("user_start_session") == 1 && events().inFlightCount(Kind::Start) == 0; }));
    EXPECT_TRUE(File(TvnAppUserPredictionModelEvent::startFileName)["eventList"].empty())
        << "an answered event leaves the file, so the next start does not send it again";

    // Had the first post arrived after all, its second delivery changes nothing at the endpoint.
    std::ofstream(dir / "data" / TvnAppUserPredictionModelEvent::startFileName) << saved.dump();
    Restart();
    events().LoadUnSendRequests();
    // The row count is already 1 here and could not show that the second delivery finished, so the
    // wait watches the queue and the in-flight count instead.
    ASSERT_TRUE(RunUntil(
        [&] { return events().queue(Kind::Start).empty() && events().inFlightCount(Kind::Start) == 0; }));
    EXPECT_EQ(Rows("user_start_session"), 1);
}

TEST_F(MakerAnalytics, OneResendPassRunsAtATimeWithinItsLimit) {
    events().LoadUnSendRequests();
    // While unreachable, the twelve events end up in the queue marked offline, which gives the
    // resend pass more than it may send at once.
    engine::Reachability::SetReachable(false);
    for (int i = 0; i < 12; ++i) events().Send_UserPredictionModel_StartSession(0, 0, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return events().queue(Kind::Start).size() == 12; }));
    for (const auto& queued : events().queue(Kind::Start)) EXPECT_EQ(queued["event_params"]["offline"], 1);

    engine::Reachability::SetReachable(true);
    // The two calls have no frame between them, so the first pass is still running when the second
    // is asked for.
    events().Send_FailedStartSessionMessages();
    events().Send_FailedStartSessionMessages();
    EXPECT_TRUE(events().passRunning(Kind::Start));
    ASSERT_TRUE(RunUntil(
        [&] { return !events().passRunning(Kind::Start) && events().inFlightCount(Kind::Start) == 0; }));
    // A pass over start events sends at most ten: of the twelve queued, ten reach the table and
    // two stay for a later pass.
    EXPECT_EQ(Rows("user_start_session"), 10) << "a second pass asked for while one runs adds nothing";
    EXPECT_EQ(events().queue(Kind::Start).size(), 2u);

    engine::Reachability::SetReachable(false);
    for (int i = 0; i < 3; ++i) events().Send_UserPredictionModel_EndSession({});
    ASSERT_TRUE(RunUntil([&] { return events().queue(Kind::End).size() == 3; }));
    engine::Reachability::SetReachable(true);
    events().Send_FailedEndSessionMessages();
    ASSERT_TRUE(
        RunUntil([&] { return !events().passRunning(Kind::End) && events().inFlightCount(Kind::End) == 0; }));
    // End events have a smaller limit: three are queued and one pass delivers two.
    EXPECT_EQ(Rows("user_end_session"), 2);
}

TEST_F(MakerAnalytics, TheFirstRunsPlayTimeNamesThePlayerAndStopsWhenTheSessionEnds) {
    DataManager::UserInfo().SetTVUID("4100000000000007");
    SDKInitializer::CreateSDKInitializer();
    SDKInitializer* initializer = SDKInitializer::Instance();
    ASSERT_NE(initializer, nullptr);
    SDKInitializer::CreateSDKInitializer();
    EXPECT_EQ(SDKInitializer::Instance(), initializer) << "a second call makes nothing";
    // A report goes out at the start and another after 5 s, so 5.2 s covers both with a little
    // margin. The launch funnel event falls between them.
    Run(5.2f);
    ASSERT_EQ(Names(), (std::vector<std::string>{"FIRST_SESSION_TIME", "INITIAL_LAUNCH_FUNNEL",
                                                 "FIRST_SESSION_TIME"}));
    EXPECT_EQ(Text(Last("FIRST_SESSION_TIME"), "PLAYER_UID"), "4100000000000007");
    EXPECT_EQ(Text(Last("FIRST_SESSION_TIME"), "SESSION_TIME_SO_FAR"), "5");

    initializer->OnApplicationFocus(false);
    EXPECT_FALSE(initializer->IsReporting());
    // Eleven seconds would hold two more 5 s reports if the reporter were still running, so an
    // unchanged count of three shows that it stopped.
    Run(11.f);
    EXPECT_EQ(Names().size(), 3u) << "the reporter stopped with the first session";
    engine::Destroy(initializer->gameObject());
    world->StepFrame(1.0 / 60);
}

}  // namespace
}  // namespace services_test
