/*
 * Runs a NetworkClient against an in-memory transport, so a test decides when and how each request
 * ends. Client() builds and wires the client on first use; Pump() steps frames until queued
 * messages reach ScriptedTransport, which keeps them in `requests`. Answer() and Fail() build a
 * response and hand it to Deliver(), which runs the callback the client left with the request.
 * What the client then does shows up in the shared fields `screen`, `restarts`, `errors` and
 * `allLogs`.
 */
#pragma once
// A headless world with the network client on a scripted transport: every request the client
// puts on the wire waits in `wire` until the test answers it. A fresh temporary data folder, a
// manual clock, the device online, the screen effects recorded instead of shown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/io/Assets.h"
#include "engine/io/HttpTypes.h"
#include "engine/io/Preferences.h"
#include "engine/io/Reachability.h"
#include "framework/services/SharedLog.h"
#include "framework/util/Crypt.h"
#include "net/INetTransport.h"
#include "net/NetworkClient.h"
#include "net/NetworkDefines.h"

namespace net_test {

using namespace VexaFramework::Network;

// One captured post. `done` is the client's own callback, and nothing reaches the client until
// Deliver() runs it.
struct WireRequest {
    std::string url;
    std::string body;
    double connectTimeout = 0;
    double timeout = 0;
    std::function<void(const engine::HttpResponse&)> done;
    bool answered = false;

    // Throws if the body is not valid JSON, which fails the test that asked.
    nlohmann::json Json() const { return nlohmann::json::parse(body); }
    std::string Path() const { return url.substr(url.find("/api") + 4); }
};

class ScriptedTransport : public INetTransport {
public:
    void PostJson(const std::string& url, std::string body, double connectTimeoutSeconds,
                  double timeoutSeconds, std::function<void(const engine::HttpResponse&)> done) override {
        // Returns without calling `done`, so a reply can never arrive inside the send itself.
        // Growing the vector may move its elements, so a reference or pointer to an earlier
        // request must not be kept across a later send.
        requests.push_back({url, std::move(body), connectTimeoutSeconds, timeoutSeconds, std::move(done)});
    }
    std::vector<WireRequest> requests;
};

class NetFixture : public ::testing::Test {
protected:
    // The request cipher both ends of a test use (start-up hands the game its own).
    static constexpr const char* kCipherKey = "netcipherkey0016";
    static constexpr const char* kCipherIv = "netcipheriv00016";

    void SetUp() override {
        VexaFramework::Crypt::UseKeys(kCipherKey, kCipherIv);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's full name keep test processes that run side by side out of
        // each other's folders. Clearing it first removes what an aborted run with the same id may
        // have left.
        root = std::filesystem::temp_directory_path() / ("nestwell-net-" + std::to_string(::getpid()) + "-" +
                                                         info->test_suite_name() + "." + info->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "data");
        std::filesystem::create_directories(root / "cache");
        engine::Assets::SetPersistentDataPath(root / "data");
        engine::Assets::SetTemporaryCachePath(root / "cache");
        engine::Preferences::ResetShared();
        engine::Reachability::SetReachable(true);
        logHandler = VexaFramework::SharedLog::AddMessageHandler(
            [this](const std::string& m, const std::string&, VexaFramework::LogType type) {
                // Errors land in both lists, so `allLogs` keeps the full order and `errors` can be
                // searched alone.
                allLogs.push_back(m);
                if (type == VexaFramework::LogType::Error)
                    errors.push_back(m);
            });
        NetworkClient::ClearQuittingForNewRun();
        world = std::make_unique<engine::World>();
    }

    void TearDown() override {
        // The handler captures this fixture, so it goes first; lines logged while the world is
        // torn down are then not recorded.
        VexaFramework::SharedLog::RemoveMessageHandler(logHandler);
        world.reset();
        engine::Reachability::SetReachable(true);
        engine::Preferences::ResetShared();
        engine::Assets::ResetPaths();
        // The error_code overload keeps a failed delete from throwing out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // The client on the scripted wire, with recorded screen effects. Its start (store files,
    // device registration, re-send) runs in the first frame unless `start` is false.
    NetworkClient& Client(bool start = true) {
        // Wiring happens once per run, and again after Restart() has set the pointer to null.
        // `start` therefore counts only in the call that creates the client; a later call ignores
        // it.
        if (!client) {
            client = NetworkClient::Instance();
            client->SetTransport(&transport);
            client->SetServerAddress("http://test/api");
            // Reads the field on each call, so a test that changes `playerId`, or a client that
            // does so through setPlayerId, is seen by the next message stamped.
            client->envelope().tvUid = [this] { return playerId; };
            client->envelope().deviceId = [] { return std::string("device-secret-7"); };
            client->setPlayerId = [this](const std::string& id) { playerId = id; };
            NetworkHooks& hooks = client->hooks();
            hooks.showConnectionLost = [this] { screen.push_back("connection-lost"); };
            hooks.showNetworkError = [this] { screen.push_back("network-error"); };
            hooks.showFatalError = [this](const std::string& message, std::function<void()> onClose) {
                screen.push_back("fatal:" + message);
                closeFatal = std::move(onClose);
            };
            hooks.showLoadingBlocker = [this](bool hide) {
                screen.push_back(hide ? "blocker-hidden" : "blocker");
            };
            hooks.closeLoadingBlocker = [this] { screen.push_back("blocker-closed"); };
            hooks.resetAndRestartGame = [this] { ++restarts; };
            hooks.isLoginScene = [this] { return inLoginScene; };
            // Comes last because the start-up work in this frame already needs the transport, the
            // address and the hooks.
            if (start)
                Frame();
        }
        return *client;
    }
    NetworkCore& Core() { return *Client().networkCore(); }

    // A new run of the game on the same data folder: the old world and client are gone.
    void Restart() {
        // Only the world, the client, the shared preferences and the captured requests are
        // renewed. The data folder, `playerId`, the logs, `screen` and `restarts` carry over, so a
        // test can compare the two runs.
        world.reset();
        NetworkClient::ClearQuittingForNewRun();
        engine::Preferences::ResetShared();
        world = std::make_unique<engine::World>();
        client = nullptr;
        transport.requests.clear();
    }

    void Frame(int count = 1) {
        // Time moves only here, by 1/60 s a step, so 60 frames make one second of game time.
        for (int i = 0; i < count; ++i) world->StepFrame(1.0 / 60);
    }
    // Runs the pump for `frames` frames.
    void Pump(int frames = 1) {
        // On a fresh fixture Client() runs its own start-up frame first, before the `frames` asked
        // for here.
        Client().StartNetworkThread();
        Frame(frames);
    }

    // The requests not answered yet.
    std::vector<WireRequest*> Pending() {
        // Oldest first, and built anew on each call: once entry 0 is answered, the next
        // Pending()[0] is the request after it.
        std::vector<WireRequest*> out;
        for (auto& r : transport.requests)
            if (!r.answered)
                out.push_back(&r);
        return out;
    }
    WireRequest& Last() { return transport.requests.back(); }

    void Answer(WireRequest& request, int32_t status, const std::string& body) {
        engine::HttpResponse response;
        response.status = status;
        response.body = body;
        // 304 counts as delivered along with 200 to 299; other codes, such as 401 or 500, arrive
        // as HttpStatus with their body still attached.
        const bool ok = (status >= 200 && status <= 299) || status == 304;
        response.failure = ok ? engine::HttpFailure::None : engine::HttpFailure::HttpStatus;
        Deliver(request, response);
    }
    void Fail(WireRequest& request, engine::HttpFailure failure) {
        engine::HttpResponse response;
        response.failure = failure;
        response.error = engine::HttpFailureName(failure);
        Deliver(request, response);
    }
    void Deliver(WireRequest& request, const engine::HttpResponse& response) {
        // An assertion here leaves only this function, so a second answer marks the test as failed
        // but does not run the callback again.
        ASSERT_FALSE(request.answered) << request.url;
        // Set before the callback, so code that it runs no longer finds this request among the
        // pending ones.
        request.answered = true;
        request.done(response);
    }
    static std::string Ok(nlohmann::json data = nullptr) {
        nlohmann::json body = {{"result", true}, {"messageIdx", 0}, {"error", 0}};
        // Without data the key is left out altogether rather than sent as null.
        if (!data.is_null())
            body["data"] = std::move(data);
        return body.dump();
    }
    static std::string ErrorBody(int32_t code, bool result = false, std::string name = "SomeError") {
        return nlohmann::json{
            {"result", result}, {"error", code}, {"error_name", name}, {"error_message", "no"}}
            .dump();
    }

    std::filesystem::path DataFile(const std::string& name) const { return root / "data" / name; }
    bool LogHas(const std::string& fragment) const {
        return std::any_of(allLogs.begin(), allLogs.end(),
                           [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
    }
    bool ErrorLogHas(const std::string& fragment) const {
        return std::any_of(errors.begin(), errors.end(),
                           [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
    }
    // Compares whole entries: "blocker" does not count "blocker-hidden", and a fatal popup needs
    // its full "fatal:..." text.
    size_t ScreenCount(const std::string& what) const {
        return static_cast<size_t>(std::count(screen.begin(), screen.end(), what));
    }

    std::filesystem::path root;
    std::unique_ptr<engine::World> world;
    ScriptedTransport transport;
    // Not owned here. It is valid only as long as the current `world`, which is why Restart()
    // drops both.
    NetworkClient* client = nullptr;
    std::string playerId = "player-secret-42";
    bool inLoginScene = false;
    // Counts calls of the restart hook; nothing is really restarted, and a test that wants a new
    // run calls Restart().
    int restarts = 0;
    std::vector<std::string> screen;
    // Stands for the player closing the fatal popup. Empty until such a popup has been shown.
    std::function<void()> closeFatal;
    std::vector<std::string> errors;
    std::vector<std::string> allLogs;
    VexaFramework::SharedLog::HandlerId logHandler = 0;
};

}  // namespace net_test
