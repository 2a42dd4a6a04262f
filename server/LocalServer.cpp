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

bool IsLoopback(const std::string& address) {
    return address.starts_with("127.") || address == "::1" || address.starts_with("::ffff:127.");
}

// Sets the reply's body. A client on this machine gets it as it stands: compressing costs far
// more than the copy through the loopback saves (tens of milliseconds for the level list). Any
// other client that accepts compression gets it compressed by the library. A body handed over
// with its length is never compressed, so that is how the plain reply is sent.
void SetBody(const httplib::Request& req, httplib::Response& res, std::string body, const std::string& type) {
    if (!IsLoopback(req.remote_addr) || body.empty()) {
        res.set_content(std::move(body), type.c_str());
        return;
    }
    const size_t length = body.size();
    res.set_content_provider(length, type.c_str(),
                             [body = std::move(body)](size_t offset, size_t size, httplib::DataSink& sink) {
                                 return sink.write(body.data() + offset, size);
                             });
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
        _protocol = std::make_unique<GameProtocol>(
            *_db, *_content, options.clock ? options.clock : SystemSeconds, options.receiptKey);
    } catch (const std::exception& error) {
        spdlog::error("server: cannot start: {}", error.what());
        _protocol.reset();
        _db.reset();
        return false;
    }
    _files = std::make_unique<ContentFiles>(options.content);
    _http = std::make_unique<httplib::Server>();
    _http->set_payload_max_length(kMaxBody);
    // A reply is written as its headers and then its body; without this the body waits for the
    // client's delayed acknowledgement of the headers, about 40 ms per request.
    _http->set_tcp_nodelay(true);

    const bool log = options.logRequests;
    // One line per request: method, path, message type, status, result, time. Never a body, an
    // id or the session secret.
    _http->Post(".*", [this, log](const httplib::Request& req, httplib::Response& res) {
        auto start = std::chrono::steady_clock::now();
        ProtocolReply reply = _protocol->Handle(req.path, req.body);
        res.status = reply.httpStatus;
        SetBody(req, res, std::move(reply.body), "application/json");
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
            SetBody(req, res, bytes, ContentFiles::ContentType(*file));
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
        // A handler's own error reply (it always names its type) goes out as it stands.
        if (res.has_header("Content-Type"))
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
