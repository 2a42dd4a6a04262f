// The network client on the engine's real HTTP client against a tiny loopback stub: what the
// wire's outcomes become on the failure path.
#include <httplib.h>

#include <atomic>
#include <thread>

#include "NetFixture.h"
#include "engine/io/HttpClient.h"
#include "net/StartupMessages.h"

namespace net_test {
namespace {

// The stub server runs on its own thread while the client is pumped on the test's thread. Each
// route gives one kind of outcome: a success, a readable refusal and an unreadable error.
class LoopbackHttpTest : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        server.Post("/api/auth/version",
                    [this](const httplib::Request& request, httplib::Response& response) {
                        lastBody = request.body;
                        lastContentType = request.get_header_value("Content-Type");
                        response.set_content(Ok({{"version", 3}}), "application/json");
                    });
        server.Post("/api/game/start", [](const httplib::Request&, httplib::Response& response) {
            response.status = 400;
            response.set_content(ErrorBody(2, false, "NotEnoughCoin"), "application/json");
        });
        server.Post("/api/game/end", [](const httplib::Request&, httplib::Response& response) {
            response.status = 500;
            response.set_content("<html>oops</html>", "text/html");
        });
        // Binding comes before the thread starts, so the port is known and the socket exists when
        // the first request is sent.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
        // Takes away the fixture's transport so that requests go through the engine's HTTP client.
        Client().SetTransport(nullptr);
        Client().SetServerAddress("http://127.0.0.1:" + std::to_string(port) + "/api");
    }
    void TearDown() override {
        world.reset();  // drops what is still in flight, so the stub stops at once
        server.stop();
        // SetUp can stop before the thread is started, and joining a thread that never ran would
        // throw.
        if (thread.joinable())
            thread.join();
        NetFixture::TearDown();
    }
    // Frames until `done` or about five seconds of waiting on the socket.
    void RunUntil(const std::function<bool()>& done) {
        auto http = world->GetService<engine::HttpClient>();
        // The condition is tested before each wait, so one that already holds costs no time.
        for (int i = 0; i < 500 && !done(); ++i) {
            http->WaitForActivity(10);
            Pump();
        }
        ASSERT_TRUE(done());
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    // Filled in by the version handler on the stub's thread; the test reads both strings only
    // after the reply has come back.
    std::string lastBody;
    std::string lastContentType;
};

TEST_F(LoopbackHttpTest, OutcomesOnTheRealWire) {
    std::string reply;
    auto version = std::make_shared<Net_CheckVersion>();
    version->onSuccess = [&](const std::string& body) { reply = body; };
    Client().SendToServer(version);
    RunUntil([&] { return !reply.empty(); });
    EXPECT_EQ(nlohmann::json::parse(reply)["data"]["version"], 3);
    EXPECT_EQ(lastContentType, "application/json");
    EXPECT_EQ(nlohmann::json::parse(lastBody)["uri"], "/auth/version");

    // Either counter ends the wait, so a refusal that wrongly took the failure path would show up
    // at once and not after the full wait.
    int refused = 0, failed = 0;
    auto start = std::make_shared<Net_LevelStart>();
    start->onRefused = [&](const NetErrorMessage& e) { refused = e.error; };
    start->onFailed = [&] { ++failed; };
    Client().SendToServer(start);
    RunUntil([&] { return refused != 0 || failed != 0; });
    EXPECT_EQ(refused, 2);
    // A refusal with a readable error body counts as delivered, so this must-send message has left
    // the queue although the status was 400.
    EXPECT_TRUE(Core().mustSendMsgQ.empty());

    // Nobody listens there: the transfer fails and the ordinary failure path runs.
    Client().SetServerAddress("http://127.0.0.1:1/api");
    int lost = 0;
    auto again = std::make_shared<Net_CheckVersion>();
    again->onFailed = [&] { ++lost; };
    Client().SendToServer(again);
    RunUntil([&] { return lost != 0; });
    EXPECT_TRUE(ErrorLogHas("check_version : Error - "));
    EXPECT_TRUE(ErrorLogHas("Net_CheckVersion failed to recv message"));

    // Points back at the stub, since the previous step had moved the client to a port without a
    // listener.
    Client().SetServerAddress("http://127.0.0.1:" + std::to_string(port) + "/api");
    auto end = std::make_shared<Net_LevelEnd>();
    end->onFailed = [&] { ++failed; };
    Client().SendToServer(end);
    RunUntil([&] { return failed != 0; });
    // Unlike the refusal above, the HTML body of the 500 reply cannot be read as an answer, so the
    // message stays queued under its index.
    EXPECT_TRUE(Core().mustSendMsgQ.contains(end->messageIdx));  // unreadable: not delivered
}

}  // namespace
}  // namespace net_test
