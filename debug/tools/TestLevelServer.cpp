/*
 * Answers level questions over loopback HTTP from records read off the disk. Start loads the
 * content, binds a port and listens on a separate thread; each POST passes its "commands" field to
 * Handle, which checks the question step by step and returns a status and a JSON body. Handle is
 * static and works on its arguments alone, so it needs no running server. Stop undoes Start and
 * also serves the destructor.
 */
#include "debug/tools/TestLevelServer.h"

#include <httplib.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "debug/tools/TestLevelService.h"
#include "server/rules/ServerContent.h"
#include "spdlog/spdlog.h"

namespace {

TestLevelServer::Answer Refuse(int status, const std::string& why) {
    return {status, nlohmann::json{{"error", why}}.dump()};
}

// The text member `key` of `node` equals `expected`.
bool TextIs(const nlohmann::json& node, const char* key, const char* expected) {
    // find and not [], because [] on a const JSON object is undefined for a missing key.
    const auto it = node.find(key);
    return it != node.end() && it->is_string() && it->get<std::string>() == expected;
}

}  // namespace

TestLevelServer::TestLevelServer() = default;

// A std::thread destroyed while still joinable terminates the process, so the join in Stop has to
// happen here.
TestLevelServer::~TestLevelServer() {
    Stop();
}

TestLevelServer::Answer TestLevelServer::Handle(const std::string& commands,
                                                const nestwell::server::ServerContent& content) {
    // With exceptions turned off, malformed text, the empty string included, comes back as a
    // discarded value and ends in a 400.
    const nlohmann::json command = nlohmann::json::parse(commands, nullptr, false);
    if (command.is_discarded() || !command.is_object())
        return Refuse(400, "commands is not a JSON object");
    if (!TextIs(command, "cmd", "get_data"))
        return Refuse(400, "only get_data is answered");
    const auto params = command.find("params");
    if (params == command.end() || !params->is_object() || !TextIs(*params, "op", "select") ||
        !TextIs(*params, "from", "spec_game"))
        return Refuse(400, "only a select from spec_game is answered");
    // Exactly one condition is accepted, so {"gid": 5, "x": 1} is refused and not answered as if
    // "x" were absent.
    const auto where = params->find("where");
    if (where == params->end() || !where->is_object() || where->size() != 1 || !where->contains("gid"))
        return Refuse(400, "only a level by gid is answered");
    const nlohmann::json& gid = (*where)["gid"];
    // A whole JSON number, nothing else: no text, no fraction, no list.
    if (!gid.is_number_integer())
        return Refuse(400, "gid must be a whole number");
    constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
    // The parser keeps non-negative numbers as unsigned and negative ones as signed, and each is
    // compared in its own type, so a value above the int64 range cannot turn negative on the way.
    // 2147483647 passes, 2147483648 and -1 do not, and the cast below loses nothing.
    const bool inRange = gid.is_number_unsigned()
                             ? gid.get<uint64_t>() >= 1 && gid.get<uint64_t>() <= kLargest
                             : gid.get<int64_t>() >= 1 && gid.get<int64_t>() <= kLargest;
    if (!inRange)
        return Refuse(400, "gid must be a level number from 1 up");
    const int32_t level = static_cast<int32_t>(gid.get<int64_t>());
    const nlohmann::json* record = content.Level(level);
    if (!record)
        return Refuse(404, "no level " + std::to_string(level));
    // The record travels as text inside the JSON list, so the receiver parses twice, as
    // TestLevelService::ParseReply does.
    return {200, nlohmann::json::array({{{"result", record->dump()}}}).dump()};
}

bool TestLevelServer::Start(const std::filesystem::path& contentDir) {
    // Lets a second Start replace a running server; assigning to _thread while it is joinable
    // would terminate the process.
    Stop();
    _content = std::make_unique<nestwell::server::ServerContent>();
    _content->Load(contentDir);
    _http = std::make_unique<httplib::Server>();
    _http->set_tcp_nodelay(true);
    _http->Post(TestLevelService::kPath, [this](const httplib::Request& req, httplib::Response& res) {
        const Answer answer =
            Handle(req.has_param("commands") ? req.get_param_value("commands") : std::string{}, *_content);
        res.status = answer.status;
        res.set_content(answer.body, "application/json");
        spdlog::info("test level service: POST {} -> {}", req.path, answer.status);
    });
    const int port = _http->bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        spdlog::error("test level service: cannot bind 127.0.0.1");
        _http.reset();
        return false;
    }
    _port = port;
    // Cleared before the thread exists, since the thread may set it at once. The wait below ends
    // on either sign, so a listener that quits immediately does not hang Start.
    _listenEnded = false;
    _thread = std::thread([this] {
        _http->listen_after_bind();
        _listenEnded = true;
    });
    while (!_http->is_running() && !_listenEnded) std::this_thread::yield();
    return true;
}

// The join comes before the resets because request handlers read _content and the thread uses
// _http. Each step tolerates having nothing to do, so Stop may be called twice or before any
// Start.
void TestLevelServer::Stop() {
    if (_http)
        _http->stop();
    if (_thread.joinable())
        _thread.join();
    _http.reset();
    _content.reset();
    _port = 0;
}

std::string TestLevelServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(_port);
}
