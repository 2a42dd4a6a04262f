/*
 * Stands in for the network client's transport: PostJson only records a request with its callback,
 * and nothing goes back until the test calls Answer or Fail. Install must run before the client is
 * used; it prepares the folders and engine state, then hands this object to the client and starts
 * its network thread. The test then picks a waiting request with Find and completes it, often with
 * a body built by Ok or Refusal. Uninstall, also run by the destructor, resets the engine state
 * and deletes the folder.
 */
#pragma once
// The game server as a test scripts it: the network client's wire, where every request waits
// until the test answers it, fails it or lets it pass. Install() puts the client of the current
// world on it (with its pump running) over a fresh temporary data folder.
//
//   testsupport::ScriptedServer server;
//   server.Install("level-end");
//   ... world frames ...
//   server.Answer(*server.Find("/game/end"), testsupport::ScriptedServer::Ok({{"user_earn_coins", 40}}));
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/Assets.h"
#include "engine/io/HttpTypes.h"
#include "engine/io/Preferences.h"
#include "engine/io/Reachability.h"
#include "net/INetTransport.h"
#include "net/NetworkClient.h"

namespace testsupport {

class ScriptedServer : public VexaFramework::Network::INetTransport {
public:
    struct Request {
        std::string url;
        std::string body;
        std::function<void(const engine::HttpResponse&)> done;
        bool answered = false;

        nlohmann::json Json() const { return nlohmann::json::parse(body); }
        std::string Path() const { return url.substr(url.find("/api") + 4); }
    };

    ~ScriptedServer() override { Uninstall(); }

    void PostJson(const std::string& url, std::string body, double, double,
                  std::function<void(const engine::HttpResponse&)> done) override {
        // The two numbers passed in are ignored, so a request waits here however long the test
        // leaves it.
        requests.push_back({url, std::move(body), std::move(done)});
    }

    void Install(const std::string& name) {
        root =
            std::filesystem::temp_directory_path() / ("nestwell-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "data");
        std::filesystem::create_directories(root / "cache");
        engine::Assets::SetPersistentDataPath(root / "data");
        engine::Assets::SetTemporaryCachePath(root / "cache");
        engine::Preferences::ResetShared();
        engine::Reachability::SetReachable(true);
        VexaFramework::Network::NetworkClient::ClearQuittingForNewRun();
        client = VexaFramework::Network::NetworkClient::Instance();
        // Transport and address are set before the network thread starts, so its first request
        // already comes here.
        client->SetTransport(this);
        client->SetServerAddress("http://test/api");
        client->StartNetworkThread();
    }
    void Uninstall() {
        // An empty root means not installed, so a test may call this itself and the destructor's
        // later call does nothing.
        if (root.empty())
            return;
        engine::Reachability::SetReachable(true);
        engine::Preferences::ResetShared();
        engine::Assets::ResetPaths();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        root.clear();
    }

    // The first unanswered request to `path`, or null.
    Request* Find(const std::string& path) {
        // Requests are kept in order of arrival, so the oldest waiting one is found first. The
        // pointer holds only until the next PostJson, since growing the vector can move its
        // elements.
        for (Request& r : requests)
            if (!r.answered && r.Path() == path)
                return &r;
        return nullptr;
    }
    void Answer(Request& request, const std::string& body, int32_t status = 200) {
        engine::HttpResponse response;
        response.status = status;
        response.body = body;
        // Status 200 to 299 counts as success; 404, say, is reported as HttpStatus with the body
        // still filled in.
        response.failure =
            status >= 200 && status <= 299 ? engine::HttpFailure::None : engine::HttpFailure::HttpStatus;
        // Marked before the callback runs, so a Find made from inside it does not return this
        // request again.
        request.answered = true;
        request.done(response);
    }
    void Fail(Request& request, engine::HttpFailure failure = engine::HttpFailure::Transport) {
        engine::HttpResponse response;
        response.failure = failure;
        response.error = engine::HttpFailureName(failure);
        request.answered = true;
        request.done(response);
    }
    // How many requests to `path` the must-send store and the queue hold.
    size_t Stored(const std::string& path) const {
        // Needs Install first, as client is null until then. The uri is compared whole, so the
        // path must match exactly.
        size_t n = 0;
        for (const auto& event : client->networkCore()->CheckAndSaveUnsentMessages())
            if (event->uri == path)
                ++n;
        return n;
    }

    // Null data leaves the "data" key out altogether. The fields of `extra` go in last and replace
    // defaults of the same name: {"messageIdx": 5} overrides the 0. It must be an object, or
    // update throws.
    static std::string Ok(nlohmann::json data = nullptr, nlohmann::json extra = nlohmann::json::object()) {
        nlohmann::json body = {{"result", true}, {"messageIdx", 0}, {"error", 0}};
        if (!data.is_null())
            body["data"] = std::move(data);
        body.update(extra);
        return body.dump();
    }
    // With Answer's default status of 200 this is a refusal in the body of a successful HTTP
    // reply, unlike Fail.
    static std::string Refusal(int32_t code = 1, const std::string& name = "IndexError") {
        return nlohmann::json{
            {"result", false}, {"error", code}, {"error_name", name}, {"error_message", "no"}}
            .dump();
    }

    std::filesystem::path root;
    VexaFramework::Network::NetworkClient* client = nullptr;
    // Answered requests stay in the list, so a test can still read what was sent.
    std::vector<Request> requests;
};

}  // namespace testsupport
