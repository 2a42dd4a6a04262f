/*
 * Runs the game's HTTP server on the loopback address, from building its parts to taking them
 * down. Start creates the content, the store and the protocol that refers to both, binds the
 * front, and only then lets requests in. Each request first passes the host and origin check; then
 * a POST goes to a pool job or to the protocol on the store's thread, and a GET or HEAD to a file
 * read on the pool. The handlers use the server's members through `this`, so Stop ends the front
 * before it drops anything they reach.
 */
#include "server/LocalServer.h"

#include <spdlog/spdlog.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "server/GameProtocol.h"
#include "server/http/ContentFiles.h"
#include "server/http/MakerEndpoints.h"
#include "server/request/ProtocolError.h"
#include "server/rules/ServerContent.h"
#include "server/store/PostgresPlayerStore.h"
#include "server/store/SqlitePlayerStore.h"

namespace nestwell::server {

namespace {

int64_t SystemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// NESTWELL_SERVER_CLOCK_OFFSET as whole seconds; 0 when unset or not a number.
int64_t ClockOffsetFromEnvironment() {
    const char* text = std::getenv("NESTWELL_SERVER_CLOCK_OFFSET");
    if (!text || !*text)
        return 0;
    // strtoll leaves `end` at the first character it did not read, so "90s" is refused for its
    // "s", while "-3600" is read whole and sets the clock an hour back. It does not clear errno on
    // success, hence the reset before the call.
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    if (*end != '\0' || errno == ERANGE) {
        spdlog::warn("server: NESTWELL_SERVER_CLOCK_OFFSET is not a whole number of seconds; ignored");
        return 0;
    }
    return value;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    // The steady clock does not jump when the system time is changed, so a logged duration cannot
    // turn negative.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::string Lower(std::string text) {
    // std::tolower is undefined for negative values other than EOF, which a plain char above 0x7f
    // may be; the cast avoids that.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Uses the protocol's own error body, so a refusal made before the protocol is reached has the
// same JSON form as one made by it.
HttpResponse ErrorResponse(int status, NetErrorCode code, const std::string& message) {
    return {status, "application/json", ProtocolError::Body(code, message).dump()};
}

}  // namespace

std::string LogSafe(std::string_view text) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        // A line feed (0x0a) becomes the four characters \x0a. The backslash is escaped too, as
        // \x5c, so a path that already holds the text \x0a cannot be mistaken in the log for a
        // real line feed.
        if (byte < 0x20 || byte >= 0x7f || c == '\\') {
            out += "\\x";
            out.push_back(hex[byte >> 4]);
            out.push_back(hex[byte & 15]);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

LocalServer::LocalServer() = default;

LocalServer::~LocalServer() {
    Stop();
}

std::string LocalServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(_port);
}

// Compares without regard to case against `_names`, which Start stores in lower case. On port 8080
// "LocalHost:8080" matches, but "localhost" alone does not. `_port` must already hold the bound
// port.
bool LocalServer::OwnHost(const std::string& host) const {
    std::string wanted = Lower(host);
    std::string port = std::to_string(_port);
    for (const std::string& name : _names) {
        if (wanted == name + ":" + port)
            return true;
        // A client leaves the port out only when it is the default one.
        if (_port == 80 && wanted == name)
            return true;
    }
    return false;
}

// An empty result means the request may go on; otherwise the caller sends the returned response
// and stops.
std::optional<HttpResponse> LocalServer::RefuseForeign(const HttpRequest& request) const {
    const std::string* host = request.Header("Host");
    if (!host)
        return ErrorResponse(400, NetErrorCode::FatalError, "the request names no host");
    if (!OwnHost(*host))
        return ErrorResponse(403, NetErrorCode::FatalError, "the request is for another host");
    // A browser names the page a request comes from; no page but the server's own may talk to
    // it (the game itself sends no Origin).
    if (const std::string* origin = request.Header("Origin")) {
        std::string page = Lower(*origin);
        if (!page.starts_with("http://") || !OwnHost(page.substr(7)))
            return ErrorResponse(403, NetErrorCode::FatalError, "requests from web pages are refused");
    }
    return std::nullopt;
}

void LocalServer::ServeFile(const HttpRequest& request, const std::function<void(HttpResponse)>& reply,
                            bool log, std::chrono::steady_clock::time_point start) const {
    std::optional<std::filesystem::path> file = _files->Resolve(request.path);
    HttpResponse response;
    if (file) {
        std::ifstream in(*file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (in.bad()) {
            file.reset();
        } else {
            response.body = text.str();
            response.contentType = ContentFiles::ContentType(*file);
        }
    }
    if (!file)
        response = ErrorResponse(404, NetErrorCode::FatalError, "no such file");
    // The method is logged unescaped because the handler passes on only GET and HEAD. A 404 is
    // logged with 0 bytes, although its JSON body is still sent.
    if (log)
        spdlog::info("server: {} {} -> {} ({} bytes, {:.1f} ms)", request.method, LogSafe(request.path),
                     response.status, file ? response.body.size() : 0, MillisecondsSince(start));
    reply(std::move(response));
}

// Returns false when a part cannot be built or the port cannot be bound, with the cause in the
// log. Stopping first lets a running server be started again with other options.
bool LocalServer::Start(const Options& options) {
    Stop();
    // A clock given in the options replaces the system clock and both offsets.
    std::function<int64_t()> clock = options.clock;
    if (!clock) {
        // The two offsets add up: 3600 from the options and -600 from the environment give 3000.
        // The sum is captured by value, so a later change of the variable has no effect until the
        // next Start.
        const int64_t offset = options.clockOffsetSeconds + ClockOffsetFromEnvironment();
        if (offset != 0)
            spdlog::info("server: the clock runs {} s from the system clock", offset);
        clock = [offset] { return SystemSeconds() + offset; };
    }
    try {
        _content = std::make_unique<ServerContent>();
        _content->Load(options.content);
        // Content problems are logged but do not stop the start.
        for (const auto& problem : _content->Problems()) spdlog::error("server content: {}", problem);
        if (!options.cipherKey.empty() || !options.cipherIv.empty())
            _content->SetCipher(options.cipherKey, options.cipherIv);
        // AES-128 takes a key of 16 bytes and, in CBC mode, an initial vector of 16 bytes. A wrong
        // length is only logged, since the other messages do not use the cipher.
        if (_content->CipherKey().size() != 16 || _content->CipherIv().size() != 16)
            spdlog::error(
                "server: the request cipher is not two 16-character texts (the offer wall is refused)");
        if (PostgresPlayerStore::IsUrl(options.db.string()))
            _store = std::make_unique<PostgresPlayerStore>(options.db.string(), clock());
        else
            _store = std::make_unique<SqlitePlayerStore>(options.db, clock());
        // The protocol keeps references to the store and the content, so both must exist before it
        // and stay in place while it is used.
        _protocol = std::make_unique<GameProtocol>(*_store, *_content, clock, options.receiptKey,
                                                   options.serviceKeys);
        // The maker's analytics stand-in keeps its rows in the SQLite file (a database of several
        // processes has none).
        if (!PostgresPlayerStore::IsUrl(options.db.string()))
            _makerEvents = std::make_unique<MakerEventStore>(options.db);
        _crossPromotion = std::make_unique<CrossPromotionEndpoint>(options.content);
    } catch (const std::exception& error) {
        spdlog::error("server: cannot start: {}", error.what());
        _store.reset();
        _protocol.reset();
        _makerEvents.reset();
        return false;
    }
    _files = std::make_unique<ContentFiles>(options.content);
    _front = std::make_unique<HttpFront>();
    HttpFront::Limits limits = options.limits;
    // The body limit is fixed here and overrides whatever the options carry; the other limits are
    // taken as given.
    limits.maxBody = kMaxBody;
    if (!_front->Bind("127.0.0.1", options.port, limits)) {
        spdlog::error("server: cannot bind 127.0.0.1:{}", options.port);
        Stop();
        return false;
    }
    // The port is read back from the front after binding, because OwnHost and BaseUrl need the
    // real one. It and the names are set before the front starts, so the first request already
    // finds them.
    _port = _front->Port();
    _names = {"127.0.0.1", "localhost"};
    if (!options.hostName.empty())
        _names.push_back(Lower(options.hostName));

    const bool log = options.logRequests;
    // One line per request: method, path, message type, status, result, time. Never a body, an
    // id or the session secret; the path is written with its control bytes escaped, so no
    // request can add a line of its own.
    auto handler = [this, log, clock](HttpRequest&& request, std::function<void(HttpResponse)> reply) {
        // Taken on entry, so the logged time includes waiting for the pool or the store.
        auto start = std::chrono::steady_clock::now();
        // This stands before all routing, so neither a file nor a message is reached with a
        // foreign Host or Origin.
        if (auto refusal = RefuseForeign(request)) {
            if (log)
                spdlog::info("server: {} {} -> {} (foreign host or page)", LogSafe(request.method),
                             LogSafe(request.path), refusal->status);
            reply(std::move(*refusal));
            return;
        }
        if (request.method == "POST" &&
            (request.path == MakerEventStore::Path || request.path == CrossPromotionEndpoint::Path)) {
            // The maker's analytics and the cross-promotion service: small writes of their own,
            // answered on the pool.
            _front->RunOnPool(
                [this, log, start, clock, request = std::move(request), reply = std::move(reply)] {
                    HttpResponse response;
                    try {
                        if (request.path == MakerEventStore::Path) {
                            // `_makerEvents` is null when the database is PostgreSQL; that case
                            // answers 503.
                            response = _makerEvents ? _makerEvents->Post(request.body, clock())
                                                    : ErrorResponse(503, NetErrorCode::FatalError,
                                                                    "no maker analytics on this database");
                        } else {
                            const std::string* host = request.Header("Host");
                            response =
                                _crossPromotion->Post(request.body, "http://" + (host ? *host : BaseUrl()));
                        }
                    } catch (const std::exception&) {
                        // The exception ends here so that the client still gets a reply; its text
                        // is left out of the answer.
                        response = ErrorResponse(500, NetErrorCode::FatalError, "internal error");
                    }
                    if (log)
                        spdlog::info("server: POST {} -> {} ({:.1f} ms)", LogSafe(request.path),
                                     response.status, MillisecondsSince(start));
                    reply(std::move(response));
                });
            return;
        }
        if (request.method == "POST") {
            // The path is copied because the callback logs it later, when the request may be gone.
            std::string path = request.path;
            _protocol->HandleAsync(path, request.body,
                                   [log, path, start, reply = std::move(reply)](ProtocolReply answer) {
                                       if (log)
                                           spdlog::info("server: POST {} type {} -> {} result {} ({:.1f} ms)",
                                                        LogSafe(path), answer.messageType, answer.httpStatus,
                                                        answer.result, MillisecondsSince(start));
                                       // The message type and the result serve the log only; the
                                       // client gets the status and the body.
                                       reply({answer.httpStatus, "application/json", std::move(answer.body)});
                                   });
            return;
        }
        // Each POST has returned by now, so this turns away the remaining methods, such as PUT or
        // DELETE.
        if (request.method != "GET" && request.method != "HEAD") {
            if (log)
                spdlog::info("server: {} {} -> 405", LogSafe(request.method), LogSafe(request.path));
            reply(ErrorResponse(405, NetErrorCode::FatalError, "the method is not answered"));
            return;
        }
        // Files are read on the pool: a large one must not hold up the other connections.
        _front->RunOnPool([this, log, start, request = std::move(request), reply = std::move(reply)] {
            ServeFile(request, reply, log, start);
        });
    };
    // Builds the answer for requests the front itself turns away with a status, which do not go
    // through the handler. A status without a text of its own gets the last, general message.
    auto refusal = [log](const HttpRequest& request, int status) {
        if (log)
            spdlog::info("server: {} {} -> {}", LogSafe(request.method), LogSafe(request.path), status);
        std::string message = status == 413   ? "the body is too large"
                              : status == 408 ? "the request did not arrive in time"
                              : status == 431 ? "the request's head is too large"
                                              : "the request cannot be read";
        return ErrorResponse(status, NetErrorCode::FatalError, message);
    };
    // Comes last because requests may arrive from here on, and the handler reads members set
    // above.
    _front->Start(handler, refusal);
    return true;
}

// Also used by Start and the destructor. A repeated call finds the pointers null and changes
// nothing.
void LocalServer::Stop() {
    // The front first: no request reaches the protocol after this; then the store, which
    // finishes (and commits) the units it still holds, and they use the protocol.
    if (_front)
        _front->Stop();
    _front.reset();
    // Destroyed while the protocol still exists, since units finishing here call into it; swapping
    // these two lines would leave them a dangling protocol.
    _store.reset();
    _protocol.reset();
    _makerEvents.reset();
    _crossPromotion.reset();
    _files.reset();
    // Goes after the protocol, which holds a reference to it.
    _content.reset();
    _port = 0;
}

}  // namespace nestwell::server
