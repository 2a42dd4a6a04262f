#pragma once
// The server's HTTP/1.1 front: one thread waits on every socket at once (epoll), reads each
// request whole under its own deadlines and limits, and only then hands it to the handler; the
// reply goes back through the same thread. An idle or slow connection therefore
// costs a socket and a buffer, never a thread, and cannot keep another client waiting.
//
// What it promises for each connection:
//   - the request's head arrives within `headMs` of its first byte and is at most `maxHead`
//     bytes; its body (however framed: a length or chunks) within `bodyMs` and at most `maxBody`
//     bytes, else it gets 408, 431 or 413 and is closed without reading the rest;
//   - a kept-alive connection that sends nothing for `idleMs` is closed;
//   - a reply the client does not read within `writeMs` is dropped with its connection;
//   - at most `perClient` connections from one address and `maxConnections` in all: one more is
//     closed at once.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace nestwell::server {

struct HttpRequest {
    std::string method;
    std::string target;  // as sent
    std::string path;    // the target without its query, percent-decoded
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string remoteAddress;

    // The first header of this name (case-insensitive), or none.
    const std::string* Header(const std::string& name) const;
};

struct HttpResponse {
    int status = 200;
    std::string contentType;
    std::string body;
};

class HttpFront {
public:
    struct Limits {
        size_t maxHead = 16 * 1024;
        size_t maxBody = 1 << 20;
        int headMs = 10'000;
        int bodyMs = 30'000;
        int idleMs = 5'000;
        int writeMs = 30'000;
        int perClient = 128;
        int maxConnections = 2048;
        int backlog = 1024;
        int workers = 4;
    };
    // Called on the front's thread with a request read whole: it must not block (work that may
    // goes to RunOnPool). `reply` is called once, from any thread, now or later.
    using Handler = std::function<void(HttpRequest&& request, std::function<void(HttpResponse)> reply)>;
    // Called on the front's thread for a request it answers itself (a limit passed or a malformed
    // head; the request holds what was read of it): the reply's body and type for that status.
    using Refusal = std::function<HttpResponse(const HttpRequest& request, int status)>;

    HttpFront();
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Binds `host`:`port` (0: a free one); false when it cannot.
    bool Bind(const std::string& host, int port, const Limits& limits);
    int Port() const { return _port; }
    void Start(Handler handler, Refusal refusal);
    // Runs `task` on one of the front's `workers` threads (after Start).
    void RunOnPool(std::function<void()> task);
    // Closes every connection; replies still on their way are dropped.
    void Stop();

private:
    struct Loop;
    std::unique_ptr<Loop> _loop;
    std::thread _thread;
    int _port = 0;
};

}  // namespace nestwell::server
