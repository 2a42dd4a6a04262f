// The HTTP client against a local server on 127.0.0.1, driven by frames of a world.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "engine/core/World.h"
#include "engine/io/Assets.h"
#include "engine/io/HttpClient.h"
#include "engine/io/Json.h"
#include "engine/io/Reachability.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A local server with the handlers the cases need; a slow handler waits until the test ends.
class LocalServer {
public:
    // The order matters: handlers and payload are set up before the thread starts, because the
    // server's threads read them without a lock. The port is bound first as well, so Url() is
    // valid as soon as the constructor returns.
    LocalServer() {
        // Sends back what arrived, so a test can check the request from the reply. With exceptions
        // turned off, a body that is no JSON gives a discarded value instead of a throw inside the
        // handler.
        server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            nlohmann::json reply = {{"body", nlohmann::json::parse(req.body, nullptr, false)},
                                    {"type", req.get_header_value("Content-Type")},
                                    {"token", req.get_header_value("X-Token")},
                                    {"accept", req.get_header_value("Accept-Encoding")}};
            res.set_content(reply.dump(), "application/json");
        });
        // Joins the decoded fields with '|', so a value cut or altered by wrong encoding shows up
        // in the reply.
        server.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_param_value("device") + "|" + req.get_param_value("app_key") + "|" +
                                req.get_param_value("cmd"),
                            "text/plain");
        });
        // The error carries a body, which lets the tests check that a client keeps it.
        server.Get("/status", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content(R"({"result":false,"error":444})", "application/json");
        });
        server.Get("/not-modified",
                   [](const httplib::Request&, httplib::Response& res) { res.status = 304; });
        server.Get("/file", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(payload, "application/octet-stream");
        });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex);
            // The predicate covers a release that came before the wait as well as spurious
            // wake-ups. The limit of 10 seconds keeps a forgotten release from blocking for ever.
            released.wait_for(lock, std::chrono::seconds(10), [this] { return release; });
            res.set_content("late", "text/plain");
        });
        // 300000 bytes, meant to be larger than a single read, with a repeating alphabet so that
        // lost or reordered parts change the content.
        for (int i = 0; i < 300000; ++i) payload += char('a' + i % 26);
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // stop() only reaches a server that is running: wait for it, bounded.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!server.is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    }
    // Waiting handlers are released first, then the server is stopped, then the thread is joined.
    // Joining before stop() would wait on a listen call that does not return, and without the
    // release it could last until the slow handler's own limit.
    ~LocalServer() {
        {
            // Setting the flag under the mutex keeps the change from falling between a handler's
            // check and its sleep, where the notification would be lost.
            std::lock_guard lock(mutex);
            release = true;
        }
        released.notify_all();
        server.stop();
        // Destroying a thread that is still joinable would end the program.
        thread.join();
    }
    // The path must bring its own leading slash.
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    httplib::Server server;
    std::string payload;
    int port = 0;

private:
    std::thread thread;
    std::mutex mutex;
    std::condition_variable released;
    // Guarded by mutex; set once, by the destructor.
    bool release = false;
};

// GoogleTest builds a new fixture for each test, so every case has its own server, world and
// client. Requests advance only while a test steps frames or pumps, so callbacks run on the test's
// own thread and need no locks.
class HttpTest : public ::testing::Test {
protected:
    // Reachability is static state shared by all tests. Resetting it here also covers a test that
    // stops early while offline.
    void TearDown() override { Reachability::SetReachable(true); }

    // Frames until `done` holds, waiting on the sockets between frames; bounded by a deadline.
    bool RunUntil(const std::function<bool()>& done, double seconds = 10) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            // done() is asked before the clock, so a condition that already holds succeeds without
            // a frame. On false the callbacks may not have run, which is why callers assert the
            // result.
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            world.StepFrame(1.0 / 60);
            // Keeps the loop from spinning at full speed while nothing arrives.
            http->WaitForActivity(5);
        }
        return true;
    }

    // The server goes last, after the client has closed its kept-alive connections.
    LocalServer server;
    World world;
    // Needs world to be built already, so it must stay declared after it.
    std::shared_ptr<HttpClient> http = world.GetService<HttpClient>();
};

// A loopback port nobody listens on.
int ClosedPort() {
    // Binding to port 0 lets the system choose a free port, getsockname reads which one, and
    // closing gives it up again. As listen is never called, a connection to it is refused.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    // The port is stored in network byte order, while the URLs need the host's number.
    return ntohs(addr.sin_port);
}

}  // namespace

TEST_F(HttpTest, JsonPostRoundTripsWithHeaders) {
    int calls = 0;
    HttpResponse reply;
    http->PostJson(server.Url("/echo"), R"({"messageIdx":1,"uri":"/auth/version"})",
                   {.headers = {{"X-Token", "t-1"}}, .connectTimeout = 8, .timeout = 5},
                   [&](const HttpResponse& r) {
                       ++calls;
                       reply = r;
                   });
    ASSERT_TRUE(RunUntil([&] { return calls > 0; }));
    ASSERT_TRUE(reply.ok()) << reply.error;
    EXPECT_EQ(reply.status, 200);
    auto body = Json::ParseValue(reply.body);
    ASSERT_TRUE(body);
    // The outer "body" is the server's field for the request it received; the inner "uri" is the
    // one posted above.
    EXPECT_EQ(body.value()["body"]["uri"], "/auth/version");
    EXPECT_EQ(body.value()["type"], "application/json");
    EXPECT_EQ(body.value()["token"], "t-1");
    // The client accepts compressed replies, and this server compresses for such a client: the
    // reply above was decompressed on the way in.
    EXPECT_NE(body.value()["accept"].get<std::string>().find("gzip"), std::string::npos);
    // Extra frames give a second callback the chance to appear before the count is checked.
    for (int i = 0; i < 5; ++i) world.StepFrame(1.0 / 60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(http->activeCount(), 0u);
}

TEST_F(HttpTest, FormPostEncodesFieldsInOrder) {
    // An empty text stands for "not finished". The callback stores a non-empty text on failure
    // too, so the wait ends at once and the comparison shows the error.
    std::string got;
    // The second value holds characters with a meaning in form encoding: '&' and '=' separate
    // fields, and '+' stands for a space. Sent unescaped, it would be cut off after "k".
    http->PostForm(server.Url("/form"), {{"device", "android"}, {"app_key", "k&=1 +"}, {"cmd", "배너"}}, {},
                   [&](const HttpResponse& r) { got = r.ok() ? r.body : "failed: " + r.error; });
    ASSERT_TRUE(RunUntil([&] { return !got.empty(); }));
    EXPECT_EQ(got, "android|k&=1 +|배너");
}

TEST_F(HttpTest, ResultsSayWhichFailureHappened) {
    struct Outcome {
        HttpResponse r;
        bool done = false;
    };
    // The requests run side by side and are waited for together. Callbacks hold references to
    // these objects, so they must be declared outside the callbacks and outlast the wait.
    Outcome status, notModified, refused, timeout, connectTimeout;
    auto into = [](Outcome& o) {
        return [&o](const HttpResponse& r) {
            o.r = r;
            o.done = true;
        };
    };

    // A listening socket whose queue is full takes no more connections: connects hang.
    int full = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(full, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // Even with a backlog of 0 the system may admit a connection or so, hence the several fillers
    // below.
    ASSERT_EQ(::listen(full, 0), 0);
    socklen_t len = sizeof addr;
    ::getsockname(full, reinterpret_cast<sockaddr*>(&addr), &len);
    std::vector<int> fillers;
    for (int i = 0; i < 3; ++i) {
        // Non-blocking, because a connect to the full queue would otherwise hang the test itself.
        // The results are ignored: some of these are expected never to complete.
        int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        fillers.push_back(c);
    }
    std::string fullUrl = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";

    http->Get(server.Url("/status"), {}, into(status));
    http->Get(server.Url("/not-modified"), {}, into(notModified));
    http->Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", {.connectTimeout = 2}, into(refused));
    // The connection succeeds at once, but the handler holds its reply far longer than 0.2
    // seconds, so only the overall limit can end this request.
    http->Get(server.Url("/slow"), {.connectTimeout = 2, .timeout = 0.2}, into(timeout));
    // The other way round: 0.2 seconds to connect against 5 overall, so the connect limit is
    // reached first.
    http->Get(fullUrl, {.connectTimeout = 0.2, .timeout = 5}, into(connectTimeout));
    bool all = RunUntil([&] {
        return status.done && notModified.done && refused.done && timeout.done && connectTimeout.done;
    });
    // The sockets are closed before the assertion, which would leave the function on failure and
    // leak them.
    for (int c : fillers) ::close(c);
    ::close(full);
    ASSERT_TRUE(all);

    EXPECT_EQ(status.r.failure, HttpFailure::HttpStatus);
    EXPECT_EQ(status.r.status, 404);
    EXPECT_EQ(status.r.body, R"({"result":false,"error":444})");
    // 304 is no failure, although it is outside the 2xx range and has no body.
    EXPECT_EQ(notModified.r.failure, HttpFailure::None);
    EXPECT_EQ(notModified.r.status, 304);
    EXPECT_EQ(refused.r.failure, HttpFailure::Transport) << refused.r.error;
    EXPECT_FALSE(refused.r.error.empty());
    EXPECT_EQ(timeout.r.failure, HttpFailure::Timeout) << timeout.r.error;
    EXPECT_EQ(connectTimeout.r.failure, HttpFailure::ConnectTimeout) << connectTimeout.r.error;
}

TEST_F(HttpTest, DownloadWritesTheFileAndReportsProgress) {
    fs::path dir = Assets::TemporaryCachePath() / "http-download";
    // Clears leftovers of an earlier run. It also means the folder is absent, so the download has
    // to create it.
    fs::remove_all(dir);
    fs::path file = dir / "bundle.bin";
    std::vector<std::pair<uint64_t, uint64_t>> progress;
    HttpResponse reply;
    bool done = false;
    http->Download(
        server.Url("/file"), file, {},
        [&](uint64_t got, uint64_t total) { progress.emplace_back(got, total); },
        [&](const HttpResponse& r) {
            reply = r;
            done = true;
            EXPECT_FALSE(progress.empty());  // progress comes before completion
        });
    ASSERT_TRUE(RunUntil([&] { return done; }));
    ASSERT_TRUE(reply.ok()) << reply.error;
    // The content went to the file and is not kept in memory as well.
    EXPECT_TRUE(reply.body.empty());
    // A file that cannot be read becomes an empty text and fails the comparison, rather than
    // throwing.
    EXPECT_EQ(Assets::ReadText(file).value_or(""), server.payload);
    // The ".part" name must be gone once the download has completed.
    EXPECT_FALSE(fs::exists(fs::path(file.string() + ".part")));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(),
              std::make_pair(uint64_t(server.payload.size()), uint64_t(server.payload.size())));
    // Starts at 1 to compare with the entry before. Equal neighbours are allowed; only a step
    // backwards fails.
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i].first, progress[i - 1].first);

    // An error reply writes no file and keeps its body.
    bool failedDone = false;
    HttpResponse failed;
    // The progress callback is optional: null is passed here.
    http->Download(server.Url("/status"), dir / "missing.bin", {}, nullptr, [&](const HttpResponse& r) {
        failed = r;
        failedDone = true;
    });
    ASSERT_TRUE(RunUntil([&] { return failedDone; }));
    EXPECT_EQ(failed.failure, HttpFailure::HttpStatus);
    EXPECT_FALSE(fs::exists(dir / "missing.bin"));
    EXPECT_FALSE(fs::exists(dir / "missing.bin.part"));
    fs::remove_all(dir);
}

TEST_F(HttpTest, OfflineFailsNewAndRunningRequestsOnTheNextPump) {
    HttpResponse slow;
    bool slowDone = false;
    http->Get(server.Url("/slow"), {}, [&](const HttpResponse& r) {
        slow = r;
        slowDone = true;
    });
    // One frame gets the slow request going, so that it is already running when the network goes
    // away.
    world.StepFrame(1.0 / 60);
    Reachability::SetReachable(false);
    HttpResponse fresh;
    bool freshDone = false;
    http->PostJson(server.Url("/echo"), "{}", {}, [&](const HttpResponse& r) {
        fresh = r;
        freshDone = true;
    });
    EXPECT_FALSE(freshDone);  // never inside the starting call
    // A single frame must report both: the request that was running and the one started while
    // offline.
    world.StepFrame(1.0 / 60);
    EXPECT_TRUE(freshDone);
    EXPECT_TRUE(slowDone);
    EXPECT_EQ(fresh.failure, HttpFailure::Offline);
    EXPECT_EQ(slow.failure, HttpFailure::Offline);

    Reachability::SetReachable(true);
    bool again = false;
    // Becomes true only for a successful reply, so a client still stuck offline ends in the
    // deadline and fails.
    http->PostJson(server.Url("/echo"), "{}", {}, [&](const HttpResponse& r) { again = r.ok(); });
    EXPECT_TRUE(RunUntil([&] { return again; }));
}

TEST_F(HttpTest, CallbacksAreNeverReentrantAndCancelCallsAtMostOnce) {
    int depth = 0, maxDepth = 0;
    std::vector<std::string> order;
    // Builds a callback that logs "name:failure" and then runs an optional step. The name and the
    // step are captured by value because the parameters are gone when the callback runs; the
    // counters and the log are shared by reference. A callback running inside another would raise
    // maxDepth to 2.
    auto track = [&](std::string name, std::function<void()> then = nullptr) {
        return [&, name, then](const HttpResponse& r) {
            ++depth;
            maxDepth = std::max(maxDepth, depth);
            order.push_back(name + ":" + HttpFailureName(r.failure));
            if (then)
                then();
            --depth;
        };
    };
    HttpRequestId silent = 0, notified = 0;
    bool chainedStarted = false;
    http->PostJson(server.Url("/echo"), "{}", {}, track("first", [&] {
                       // Started from a callback: reported on a later pump, not inside this one.
                       http->PostJson(server.Url("/echo"), "{}", {}, track("chained"));
                       chainedStarted = true;
                       http->Pump();  // a nested pump does nothing
                       EXPECT_EQ(std::count(order.begin(), order.end(), "chained:None"), 0);
                   }));
    silent = http->Get(server.Url("/slow"), {}, track("silent"));
    notified = http->Get(server.Url("/slow"), {}, track("notified"));
    // With false the request ends without any callback, so "silent" must never appear in the log.
    EXPECT_TRUE(http->Cancel(silent, false));
    EXPECT_TRUE(http->Cancel(notified));
    // Even the notified cancel only queues its callback; nothing runs inside Cancel itself.
    EXPECT_TRUE(order.empty());
    // The id is already finished, so a second cancel finds nothing to do.
    EXPECT_FALSE(http->Cancel(silent));

    ASSERT_TRUE(RunUntil([&] { return order.size() >= 3; }));
    // Ten more frames let an unwanted fourth callback show itself before the size is checked.
    for (int i = 0; i < 10; ++i) world.StepFrame(1.0 / 60);
    EXPECT_TRUE(chainedStarted);
    EXPECT_EQ(maxDepth, 1);
    ASSERT_EQ(order.size(), 3u);
    // Gives the position in the log, or its size, 3, for a missing entry. That is why "less than
    // 3" below means "was reported".
    auto at = [&](const std::string& entry) {
        return std::find(order.begin(), order.end(), entry) - order.begin();
    };
    EXPECT_LT(at("notified:Cancelled"), 3);
    EXPECT_LT(at("first:None"), at("chained:None"));
    EXPECT_LT(at("chained:None"), 3);
    // A request whose callback has already run can no longer be cancelled.
    EXPECT_FALSE(http->Cancel(notified));
}

TEST_F(HttpTest, DestroyingTheClientDropsRequestsSilently) {
    bool called = false;
    {
        // A client of its own, outside the world, so that the end of this block destroys it while
        // the request is still waiting for its reply.
        HttpClient own;
        own.Get(server.Url("/slow"), {}, [&](const HttpResponse&) { called = true; });
        own.Pump();
    }
    EXPECT_FALSE(called);
}
