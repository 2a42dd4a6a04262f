#include "server/LocalServer.h"

#include <httplib.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>

#include "server/ContentFiles.h"
#include "server/GameProtocol.h"
#include "server/ProtocolError.h"
#include "server/ServerContent.h"
#include "server/SqliteDatabase.h"

namespace nestwell::server {

namespace {

int64_t SystemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

LocalServer::LocalServer() = default;

LocalServer::~LocalServer() {
    Stop();
}

std::string LocalServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(_port);
}

bool LocalServer::Start(const Options& options) {
    Stop();
    try {
        _content = std::make_unique<ServerContent>();
        _content->Load(options.content);
        for (const auto& problem : _content->Problems()) spdlog::error("server content: {}", problem);
        _db = std::make_unique<SqliteDatabase>();
        _db->Open(options.db);
        _protocol =
            std::make_unique<GameProtocol>(*_db, *_content, options.clock ? options.clock : SystemSeconds);
    } catch (const std::exception& error) {
        spdlog::error("server: cannot start: {}", error.what());
        _protocol.reset();
        _db.reset();
        return false;
    }
    _files = std::make_unique<ContentFiles>(options.content);
    _http = std::make_unique<httplib::Server>();
    _http->set_payload_max_length(kMaxBody);

    const bool log = options.logRequests;
    // One line per request: method, path, message type, status, result, time. Never a body, an
    // id or the session secret.
    _http->Post(".*", [this, log](const httplib::Request& req, httplib::Response& res) {
        auto start = std::chrono::steady_clock::now();
        ProtocolReply reply = _protocol->Handle(req.path, req.body);
        res.status = reply.httpStatus;
        res.set_content(reply.body, "application/json");
        if (log)
            spdlog::info("server: POST {} type {} -> {} result {} ({:.1f} ms)", req.path, reply.messageType,
                         res.status, reply.result, MillisecondsSince(start));
    });
    _http->Get(".*", [this, log](const httplib::Request& req, httplib::Response& res) {
        auto start = std::chrono::steady_clock::now();
        std::optional<std::filesystem::path> file = _files->Resolve(req.path);
        std::string bytes;
        if (file) {
            std::ifstream in(*file, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            if (in.bad())
                file.reset();
            else
                bytes = text.str();
        }
        if (file) {
            res.set_content(bytes, ContentFiles::ContentType(*file).c_str());
        } else {
            res.status = 404;
            res.set_content(ProtocolError::Body(NetErrorCode::FatalError, "no such file").dump(),
                            "application/json");
        }
        if (log)
            spdlog::info("server: GET {} -> {} ({} bytes, {:.1f} ms)", req.path, res.status, bytes.size(),
                         MillisecondsSince(start));
    });
    httplib::Server::HandlerWithResponse onError = [log](const httplib::Request& req,
                                                         httplib::Response& res) {
        if (!res.body.empty())
            return httplib::Server::HandlerResponse::Unhandled;
        std::string message = res.status == 413 ? "the body is too large" : "the request cannot be answered";
        res.set_content(ProtocolError::Body(NetErrorCode::FatalError, message).dump(), "application/json");
        if (log)
            spdlog::info("server: {} {} -> {}", req.method, req.path, res.status);
        return httplib::Server::HandlerResponse::Handled;
    };
    _http->set_error_handler(onError);

    int port = options.port == 0 ? _http->bind_to_any_port("127.0.0.1")
                                 : (_http->bind_to_port("127.0.0.1", options.port) ? options.port : -1);
    if (port <= 0) {
        spdlog::error("server: cannot bind 127.0.0.1:{}", options.port);
        _http.reset();
        _protocol.reset();
        _db.reset();
        return false;
    }
    _port = port;
    _listenEnded = false;
    _thread = std::thread([this] {
        _http->listen_after_bind();
        _listenEnded = true;
    });
    // Until the loop runs, a stop would be lost (the library only stops a running loop).
    while (!_http->is_running() && !_listenEnded) std::this_thread::yield();
    return true;
}

void LocalServer::Stop() {
    if (_http)
        _http->stop();
    if (_thread.joinable())
        _thread.join();
    _http.reset();
    _files.reset();
    _protocol.reset();
    _db.reset();
    _content.reset();
    _port = 0;
}

}  // namespace nestwell::server
