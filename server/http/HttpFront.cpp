/*
 * Serves HTTP/1.x with one thread that owns the sockets and a pool for slower work. That thread
 * waits on epoll, accepts connections, parses requests as their bytes arrive and calls the handler
 * itself; the handler answers through a callback that may run on another thread. Replies come back
 * through Outbox, whose eventfd wakes the loop to send them, so connection state stays with the
 * loop's thread and needs no lock. A connection goes through Idle, Head, Body, Busy and Writing,
 * then back to Idle or on to Draining. The calls go Bind, Start, Stop.
 */
#include "server/http/HttpFront.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <unordered_map>

namespace nestwell::server {

namespace {

using Clock = std::chrono::steady_clock;

// Epoll events carry a number, not a pointer. These two values mark the listening socket and the
// eventfd; connection ids start above them.
constexpr uint64_t kListenTag = 0;
constexpr uint64_t kWakeTag = 1;
constexpr size_t kMaxHeaders = 100;
// Bytes that may pile up while the CRLF of a chunk's size line is still awaited.
constexpr size_t kMaxChunkLine = 1024;
// After a refusal the rest of what the client sends is read and dropped for this long, so that
// it sees the refusal instead of a reset connection.
constexpr int kDrainMs = 1000;

std::string Lower(std::string text) {
    // The cast to unsigned char matters: tolower is undefined for a negative char, which a byte
    // above 0x7f can be.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t");
    // Text of blanks only gives an empty string, and so does empty text.
    if (begin == std::string::npos)
        return {};
    size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "%xx" becomes its byte; a "%" not followed by two hex digits stays as it is.
std::string PercentDecode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // "%2F" gives 2 * 16 + 15 = 47, which is "/". Decoding is done once: "%252F" becomes
        // "%2F", because the scan moves past the three characters it has used.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 409:
            return "Conflict";
        case 413:
            return "Payload Too Large";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 505:
            return "HTTP Version Not Supported";
        default:
            return "Status";
    }
}

// Content-Length always counts the full body, even when headOnly leaves the body out, so a HEAD
// request learns the size a GET would have.
std::string Serialize(const HttpResponse& response, bool keepAlive, bool headOnly) {
    std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + Reason(response.status) + "\r\n";
    if (!response.contentType.empty())
        out += "Content-Type: " + response.contentType + "\r\n";
    out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    if (!headOnly)
        out += response.body;
    return out;
}

// Runs the handlers; a request reaches it only once it has been read whole.
class WorkerPool {
public:
    explicit WorkerPool(int threads) {
        // At least one thread is started even for zero or a negative count, or posted tasks would
        // wait forever.
        for (int i = 0; i < std::max(1, threads); ++i) _threads.emplace_back([this] { Run(); });
    }
    ~WorkerPool() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        // Joining waits for the queued tasks as well as the running ones, since Run leaves only
        // when the queue is empty.
        for (auto& thread : _threads) thread.join();
    }
    void Post(std::function<void()> task) {
        {
            std::lock_guard lock(_mutex);
            _tasks.push_back(std::move(task));
        }
        _wake.notify_one();
    }

private:
    void Run() {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lock(_mutex);
                _wake.wait(lock, [this] { return _stopping || !_tasks.empty(); });
                // The wait ends on a task or on stopping, so an empty queue here means stopping.
                // Testing the queue rather than the flag lets the remaining tasks run first.
                if (_tasks.empty())
                    return;
                task = std::move(_tasks.front());
                _tasks.pop_front();
            }
            // Runs with the lock released, so other workers can take tasks and the task itself may
            // call Post.
            task();
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _tasks;
    std::vector<std::thread> _threads;
    bool _stopping = false;
};

// Replies on their way from the handlers back to the front's thread. It outlives the front
// (a handler may answer after it stopped); a closed outbox drops what it is given.
struct Outbox {
    struct Item {
        // An id rather than a pointer: the connection may be closed before its reply arrives, and
        // the id then simply finds nothing.
        uint64_t connection;
        std::string bytes;
        bool keepAlive;
    };
    std::mutex mutex;
    std::vector<Item> items;
    int eventFd = -1;
    bool closed = false;

    ~Outbox() {
        if (eventFd >= 0)
            close(eventFd);
    }
    void Post(Item item) {
        // The lock covers the closed check and the push together, so no reply is queued once the
        // loop has closed the outbox.
        std::lock_guard lock(mutex);
        if (closed)
            return;
        items.push_back(std::move(item));
        uint64_t one = 1;
        (void)!write(eventFd, &one, sizeof one);
    }
};

// Idle waits for a request's first byte, Busy for the handler's reply. Draining comes after a
// reply that ends the connection.
enum class Phase { Idle, Head, Body, Busy, Writing, Draining };
enum class ChunkPhase { Size, Data, DataEnd, Trailer };
// After Refused the connection may already be destroyed, so a caller must return without touching
// it.
enum class Step { NeedMore, Done, Refused };

struct Connection {
    int fd = -1;
    uint64_t id = 0;
    std::string address;
    Phase phase = Phase::Idle;
    // When Sweep acts on the connection. It is set on entering a phase and not pushed back by
    // later bytes, so a slow trickle gains no time. Busy ignores it.
    Clock::time_point deadline;
    // Bytes received but not yet parsed. They can include the start of the next request, so
    // parsing removes just what it used.
    std::string in;
    std::string out;
    size_t sent = 0;
    bool closeAfterWrite = false;
    HttpRequest request;
    bool keepAlive = true;
    bool chunked = false;
    size_t contentLength = 0;
    ChunkPhase chunkPhase = ChunkPhase::Size;
    size_t chunkLeft = 0;
    // Size of the trailer lines read so far, kept across reads so that many short lines still
    // count against the head limit.
    size_t trailerBytes = 0;
};

}  // namespace

// Names compare without regard to case, and the first match wins. The pointer leads into
// `headers`, so it is good only while that list is unchanged.
const std::string* HttpRequest::Header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (key.size() == name.size() && strncasecmp(key.c_str(), name.c_str(), key.size()) == 0)
            return &value;
    return nullptr;
}

struct HttpFront::Loop {
    Limits limits;
    Handler handler;
    Refusal refusal;
    int listenFd = -1;
    int epollFd = -1;
    // Shared with the reply callbacks, so one that is called after the loop is destroyed still has
    // an outbox to post to.
    std::shared_ptr<Outbox> outbox = std::make_shared<Outbox>();
    std::unique_ptr<WorkerPool> pool;
    std::unordered_map<uint64_t, std::unique_ptr<Connection>> connections;
    // Open connections per client address, checked against limits.perClient in Accept and lowered
    // in Close.
    std::unordered_map<std::string, int> perAddress;
    // Ids are not reused, unlike descriptors, so a late event or reply cannot reach a newer
    // connection that got the same descriptor.
    uint64_t nextId = 2;
    std::atomic<bool> stopping{false};

    ~Loop() {
        for (auto& [id, connection] : connections) close(connection->fd);
        if (listenFd >= 0)
            close(listenFd);
        if (epollFd >= 0)
            close(epollFd);
    }

    // Replaces the whole event set. The watch is level-triggered: data left unread is reported
    // again as long as EPOLLIN is asked for.
    void Watch(Connection& c, uint32_t events) {
        epoll_event event{};
        event.events = events;
        event.data.u64 = c.id;
        epoll_ctl(epollFd, EPOLL_CTL_MOD, c.fd, &event);
    }

    void Run() {
        std::vector<epoll_event> events(256);
        auto lastSweep = Clock::now();
        while (!stopping) {
            // The 50 ms timeout lets the loop sweep deadlines and notice `stopping` when no socket
            // has anything to report.
            int n = epoll_wait(epollFd, events.data(), static_cast<int>(events.size()), 50);
            for (int i = 0; i < n; ++i) {
                uint64_t tag = events[static_cast<size_t>(i)].data.u64;
                uint32_t what = events[static_cast<size_t>(i)].events;
                if (tag == kListenTag) {
                    Accept();
                } else if (tag == kWakeTag) {
                    // The counter is reset before the outbox is emptied. In the other order, a
                    // reply posted between the two steps would lose its wake-up and wait for the
                    // next one.
                    uint64_t count = 0;
                    (void)!read(outbox->eventFd, &count, sizeof count);
                    DrainOutbox();
                } else {
                    // An earlier event of the same batch may have closed this connection, so its
                    // id is looked up afresh.
                    auto it = connections.find(tag);
                    if (it != connections.end())
                        OnEvent(*it->second, what);
                }
            }
            auto now = Clock::now();
            if (now - lastSweep >= std::chrono::milliseconds(50)) {
                lastSweep = now;
                Sweep(now);
            }
        }
        // From here on replies are dropped under the same lock that Post takes.
        std::lock_guard lock(outbox->mutex);
        outbox->closed = true;
    }

    void Accept() {
        // One event can stand for several waiting clients, so it accepts until accept4 has no more
        // to give.
        for (;;) {
            sockaddr_storage address{};
            socklen_t length = sizeof address;
            int fd = accept4(listenFd, reinterpret_cast<sockaddr*>(&address), &length,
                             SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0)
                return;
            char text[INET6_ADDRSTRLEN] = {};
            if (address.ss_family == AF_INET)
                inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&address)->sin_addr, text, sizeof text);
            else if (address.ss_family == AF_INET6)
                inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(&address)->sin6_addr, text, sizeof text);
            std::string who = text;
            // Over a limit the socket is closed without an HTTP reply, and no Connection is made
            // for it.
            if (static_cast<int>(connections.size()) >= limits.maxConnections ||
                perAddress[who] >= limits.perClient) {
                close(fd);
                continue;
            }
            int one = 1;
            // Turns off Nagle's algorithm, so a short reply is not held back waiting for an
            // acknowledgement.
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            auto c = std::make_unique<Connection>();
            c->fd = fd;
            c->id = nextId++;
            c->address = who;
            c->deadline = Clock::now() + std::chrono::milliseconds(limits.idleMs);
            epoll_event event{};
            event.events = EPOLLIN | EPOLLRDHUP;
            event.data.u64 = c->id;
            if (epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &event) != 0) {
                close(fd);
                continue;
            }
            // Counted only after epoll has taken the socket, so that this matches the single
            // decrement in Close.
            ++perAddress[who];
            connections.emplace(c->id, std::move(c));
        }
    }

    void Close(Connection& c) {
        epoll_ctl(epollFd, EPOLL_CTL_DEL, c.fd, nullptr);
        close(c.fd);
        // Dropping the entry at zero keeps the map from growing with each address that has come
        // and gone.
        if (--perAddress[c.address] <= 0)
            perAddress.erase(c.address);
        connections.erase(c.id);  // `c` is gone from here on
    }

    void OnEvent(Connection& c, uint32_t what) {
        if (what & EPOLLERR) {
            Close(c);
            return;
        }
        // While writing, any event leads to another send; if the peer is gone, the send fails and
        // Flush closes the connection.
        if (c.phase == Phase::Writing) {
            Flush(c);
            return;
        }
        if (c.phase == Phase::Draining) {
            char scrap[16384];
            ssize_t got = 0;
            // Empties the socket without keeping the bytes. End of stream closes the connection;
            // "would block" leaves it for more input or for the drain deadline.
            while ((got = recv(c.fd, scrap, sizeof scrap, 0)) > 0) {
            }
            if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
                Close(c);
            return;
        }
        if (c.phase == Phase::Busy) {
            // Not read while its reply is on the way; a connection the client reset is dropped
            // (its reply goes nowhere).
            if (what & EPOLLHUP)
                Close(c);
            return;
        }
        char buffer[16384];
        bool ended = false;
        // Reads until the socket is empty or the cap below is passed. What remains after the cap
        // stays in the kernel's buffer, which also slows the sender down.
        for (;;) {
            ssize_t got = recv(c.fd, buffer, sizeof buffer, 0);
            if (got > 0) {
                c.in.append(buffer, static_cast<size_t>(got));
                // Never more than one request's worth waits unread here.
                if (c.in.size() > limits.maxHead + limits.maxBody + sizeof buffer)
                    break;
                continue;
            }
            if (got == 0)
                ended = true;
            else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                ended = true;
            break;
        }
        // The client's request often comes as its head and then its body in a second segment that
        // its own stack sends only once the first is acknowledged: acknowledge at once.
        int one = 1;
        setsockopt(c.fd, IPPROTO_TCP, TCP_QUICKACK, &one, sizeof one);
        // Advance may close and free the connection, so the id is saved first and looked up again
        // below.
        uint64_t id = c.id;
        Advance(c);
        // A client may shut its sending side after a whole request and still wait for the answer,
        // so Busy and Writing survive the end of input. In other phases nothing useful can follow.
        if (ended) {
            auto it = connections.find(id);
            if (it != connections.end() && it->second->phase != Phase::Busy &&
                it->second->phase != Phase::Writing)
                Close(*it->second);
        }
    }

    // Answers with an error and ends the connection. Flush may close it at once, so `c` must not
    // be used after this returns.
    void Refuse(Connection& c, int status) {
        HttpResponse response = refusal ? refusal(c.request, status) : HttpResponse{status, "text/plain", ""};
        // The status decided here overrides whatever the refusal callback put in its response.
        response.status = status;
        c.out = Serialize(response, false, false);
        c.sent = 0;
        c.closeAfterWrite = true;
        // After a malformed request the start of the next one cannot be told, so buffered input is
        // thrown away rather than parsed.
        c.in.clear();
        c.phase = Phase::Writing;
        c.deadline = Clock::now() + std::chrono::milliseconds(limits.writeMs);
        Flush(c);
    }

    // Parses the request's head from the front of `in`.
    Step ReadHead(Connection& c) {
        size_t end = c.in.find("\r\n\r\n");
        if (end == std::string::npos) {
            // No end in sight and already over the limit: refused now instead of buffering more.
            // The check after it catches an oversized head that arrived complete.
            if (c.in.size() > limits.maxHead) {
                Refuse(c, 431);
                return Step::Refused;
            }
            return Step::NeedMore;
        }
        if (end + 4 > limits.maxHead) {
            Refuse(c, 431);
            return Step::Refused;
        }
        std::string head = c.in.substr(0, end);
        // The head and its blank line leave the buffer; what follows is the body or a further
        // request.
        c.in.erase(0, end + 4);
        c.request = HttpRequest{};
        c.request.remoteAddress = c.address;
        std::vector<std::string> lines;
        for (size_t at = 0;;) {
            size_t next = head.find("\r\n", at);
            lines.push_back(head.substr(at, next == std::string::npos ? std::string::npos : next - at));
            if (next == std::string::npos)
                break;
            at = next + 2;
        }
        auto bad = [&](int status) {
            Refuse(c, status);
            return Step::Refused;
        };
        const std::string& first = lines[0];
        size_t space1 = first.find(' ');
        size_t space2 = space1 == std::string::npos ? std::string::npos : first.find(' ', space1 + 1);
        // The request line needs exactly two spaces: "GET /a b HTTP/1.1" has three and is refused.
        if (space2 == std::string::npos || first.find(' ', space2 + 1) != std::string::npos)
            return bad(400);
        c.request.method = first.substr(0, space1);
        c.request.target = first.substr(space1 + 1, space2 - space1 - 1);
        std::string version = first.substr(space2 + 1);
        for (char ch : c.request.method)
            if (!std::isupper(static_cast<unsigned char>(ch)))
                return bad(400);
        // Checked before decoding, so "%0A" passes here and becomes a real line feed in `path`,
        // while `target` keeps the raw text.
        for (char ch : c.request.target)
            if (static_cast<unsigned char>(ch) <= 0x20 || ch == 0x7f)
                return bad(400);
        if (c.request.target.empty() || c.request.target[0] != '/')
            return bad(400);
        if (version != "HTTP/1.1" && version != "HTTP/1.0")
            return bad(version.starts_with("HTTP/") ? 505 : 400);
        // The query is cut off before decoding, so an encoded question mark stays in the path:
        // "/a%3Fb?x=1" gives "/a?b".
        c.request.path = PercentDecode(c.request.target.substr(0, c.request.target.find('?')));
        if (lines.size() - 1 > kMaxHeaders)
            return bad(431);
        for (size_t i = 1; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            size_t colon = line.find(':');
            if (colon == std::string::npos || colon == 0)
                return bad(400);
            std::string name = line.substr(0, colon);
            // Refusing blanks in the name also refuses "Host : x" and a folded line that begins
            // with a space and holds a colon.
            for (char ch : name)
                if (static_cast<unsigned char>(ch) <= 0x20 || ch == 0x7f || ch == ':')
                    return bad(400);
            std::string value = Trim(line.substr(colon + 1));
            for (char ch : value)
                if ((static_cast<unsigned char>(ch) < 0x20 && ch != '\t') || ch == 0x7f)
                    return bad(400);
            c.request.headers.emplace_back(std::move(name), std::move(value));
        }

        // HTTP/1.1 connections persist by default and HTTP/1.0 ones do not. The Connection header
        // can switch either way, with "close" winning if both words appear.
        c.keepAlive = version == "HTTP/1.1";
        if (const std::string* connection = c.request.Header("Connection")) {
            std::string tokens = Lower(*connection);
            if (tokens.find("close") != std::string::npos)
                c.keepAlive = false;
            else if (tokens.find("keep-alive") != std::string::npos)
                c.keepAlive = true;
        }
        c.chunked = false;
        c.contentLength = 0;
        const std::string* encoding = c.request.Header("Transfer-Encoding");
        bool hasLength = false;
        // Walks all headers instead of calling Header, which would show only the first
        // Content-Length.
        for (const auto& [key, value] : c.request.headers) {
            if (strcasecmp(key.c_str(), "Content-Length") != 0)
                continue;
            // Nineteen digits reach at most 9999999999999999999, below 2^64, so stoull cannot go
            // out of range. Signs, spaces and lists such as "5, 5" fail the digit test.
            if (value.empty() || value.size() > 19 || !std::all_of(value.begin(), value.end(), ::isdigit))
                return bad(400);
            size_t length = std::stoull(value);
            // A repeated length is accepted if it agrees; two different ones would leave the
            // body's end open.
            if (hasLength && length != c.contentLength)
                return bad(400);
            hasLength = true;
            c.contentLength = length;
        }
        if (encoding) {
            // Both framings at once could be read one way here and another by a proxy in front.
            if (hasLength)
                return bad(400);
            // Only plain "chunked" is understood; "gzip, chunked" gets 501.
            if (Lower(*encoding) != "chunked")
                return bad(501);
            c.chunked = true;
            c.chunkPhase = ChunkPhase::Size;
            c.trailerBytes = 0;
        }
        // A declared length over the limit is refused before any of the body is read. Chunked
        // bodies have no length yet and are measured in ReadBody.
        if (c.contentLength > limits.maxBody)
            return bad(413);
        const std::string* expect = c.request.Header("Expect");
        // The client is holding its body back until it gets this interim reply, so it is sent only
        // after the checks above have passed.
        if (expect && Lower(*expect) == "100-continue" && (c.chunked || c.contentLength > 0)) {
            static const char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
            (void)send(c.fd, kContinue, sizeof kContinue - 1, MSG_NOSIGNAL);
        }
        return Step::Done;
    }

    // Reads the body as far as it has arrived.
    Step ReadBody(Connection& c) {
        std::string& body = c.request.body;
        if (!c.chunked) {
            // Takes no more than is missing: with a length of 10, 4 bytes held and 8 arrived, it
            // takes 6 and leaves 2 for the next request. A length of 0 is done at once.
            size_t take = std::min(c.contentLength - body.size(), c.in.size());
            body.append(c.in, 0, take);
            c.in.erase(0, take);
            return body.size() == c.contentLength ? Step::Done : Step::NeedMore;
        }
        for (;;) {
            switch (c.chunkPhase) {
                case ChunkPhase::Size: {
                    size_t end = c.in.find("\r\n");
                    if (end == std::string::npos) {
                        if (c.in.size() > kMaxChunkLine)
                            return Refuse(c, 400), Step::Refused;
                        return Step::NeedMore;
                    }
                    size_t size = 0;
                    size_t digits = 0;
                    for (; digits < end && HexValue(c.in[digits]) >= 0; ++digits) {
                        // Stops before more digits could overflow size. With a maxBody of 100 the
                        // bound is 1616: "fffff" goes 15, 255, 4095 and stops there, which is
                        // already enough for the 413 below.
                        if (size > (limits.maxBody + 1) * 16)
                            break;
                        size = size * 16 + static_cast<size_t>(HexValue(c.in[digits]));
                    }
                    // "1a;x" reads as 1 * 16 + 10 = 26 and what follows the ";" is ignored. The
                    // size test lets a number cut short by the bound pass on to the 413 check,
                    // though its next character is still a digit.
                    if (digits == 0 || (digits < end && c.in[digits] != ';' && c.in[digits] != ' ' &&
                                        c.in[digits] != '\t' && size <= limits.maxBody))
                        return Refuse(c, 400), Step::Refused;
                    // The limit applies to the sum of the chunks. The subtraction cannot wrap,
                    // because each chunk was admitted only if it fitted in what was left.
                    if (size > limits.maxBody - body.size())
                        return Refuse(c, 413), Step::Refused;
                    c.in.erase(0, end + 2);
                    // A chunk of size zero ends the data; trailer lines may still follow.
                    if (size == 0) {
                        c.chunkPhase = ChunkPhase::Trailer;
                    } else {
                        c.chunkLeft = size;
                        c.chunkPhase = ChunkPhase::Data;
                    }
                    break;
                }
                case ChunkPhase::Data: {
                    size_t take = std::min(c.chunkLeft, c.in.size());
                    body.append(c.in, 0, take);
                    c.in.erase(0, take);
                    c.chunkLeft -= take;
                    if (c.chunkLeft > 0)
                        return Step::NeedMore;
                    c.chunkPhase = ChunkPhase::DataEnd;
                    break;
                }
                case ChunkPhase::DataEnd:
                    // The CRLF after the data may be split between reads, so both bytes must be
                    // here before they are compared.
                    if (c.in.size() < 2)
                        return Step::NeedMore;
                    if (c.in.compare(0, 2, "\r\n") != 0)
                        return Refuse(c, 400), Step::Refused;
                    c.in.erase(0, 2);
                    c.chunkPhase = ChunkPhase::Size;
                    break;
                case ChunkPhase::Trailer: {
                    size_t end = c.in.find("\r\n");
                    if (end == std::string::npos) {
                        if (c.trailerBytes + c.in.size() > limits.maxHead)
                            return Refuse(c, 431), Step::Refused;
                        return Step::NeedMore;
                    }
                    // Trailer lines are counted with their CRLF and then discarded; they do not
                    // join the request's headers.
                    c.trailerBytes += end + 2;
                    if (c.trailerBytes > limits.maxHead)
                        return Refuse(c, 431), Step::Refused;
                    c.in.erase(0, end + 2);
                    // The blank line ends the body, so whatever is left in `in` belongs to the
                    // next request.
                    if (end == 0)
                        return Step::Done;
                    break;
                }
            }
        }
    }

    // Carries the connection as far as its buffered bytes allow, and does nothing in Busy, Writing
    // or Draining. It may destroy `c`, through a refusal.
    void Advance(Connection& c) {
        for (;;) {
            if (c.phase == Phase::Idle) {
                if (c.in.empty())
                    return;
                c.phase = Phase::Head;
                // The clock for the head starts with its first byte, so the wait between requests
                // counts only against the idle limit.
                c.deadline = Clock::now() + std::chrono::milliseconds(limits.headMs);
            }
            if (c.phase == Phase::Head) {
                Step step = ReadHead(c);
                if (step != Step::Done)
                    return;
                c.phase = Phase::Body;
                c.request.body.clear();
                c.deadline = Clock::now() + std::chrono::milliseconds(limits.bodyMs);
            }
            // Entered straight after the head, because the body may have come with it or be empty.
            if (c.phase == Phase::Body) {
                Step step = ReadBody(c);
                if (step != Step::Done)
                    return;
                Dispatch(c);
            }
            return;
        }
    }

    // The handler runs on the loop's own thread, so one that blocks holds up every connection;
    // longer work belongs in RunOnPool. It must reply, as Busy has no deadline.
    void Dispatch(Connection& c) {
        c.phase = Phase::Busy;
        // With no events asked for, epoll still reports errors and hang-ups, but unread input no
        // longer wakes the loop again and again.
        Watch(c, 0);
        bool keepAlive = c.keepAlive;
        bool headOnly = c.request.method == "HEAD";
        std::shared_ptr<Outbox> box = outbox;
        uint64_t id = c.id;
        // Captures values and the shared outbox, not the connection, which may be gone by the time
        // the reply is made.
        auto reply = [box, id, keepAlive, headOnly](HttpResponse response) {
            box->Post({id, Serialize(response, keepAlive, headOnly), keepAlive});
        };
        // The request is moved to the handler, which is why method and keepAlive were read
        // beforehand.
        HttpRequest request = std::move(c.request);
        c.request = HttpRequest{};
        handler(std::move(request), std::move(reply));
    }

    void DrainOutbox() {
        std::vector<Outbox::Item> items;
        {
            // The lock is held for the swap alone. Flush below can dispatch a waiting request
            // whose handler replies at once, and that Post would deadlock on a held mutex.
            std::lock_guard lock(outbox->mutex);
            items.swap(outbox->items);
        }
        for (auto& item : items) {
            // A reply is dropped if its connection has closed or is not waiting for one.
            auto it = connections.find(item.connection);
            if (it == connections.end() || it->second->phase != Phase::Busy)
                continue;
            Connection& c = *it->second;
            c.out = std::move(item.bytes);
            c.sent = 0;
            c.closeAfterWrite = !item.keepAlive;
            c.phase = Phase::Writing;
            c.deadline = Clock::now() + std::chrono::milliseconds(limits.writeMs);
            Flush(c);
        }
    }

    // Sends what is left of `out`, possibly over several calls, with `sent` marking the place. It
    // may close and free `c`, so callers must not use it afterwards.
    void Flush(Connection& c) {
        while (c.sent < c.out.size()) {
            // MSG_NOSIGNAL turns a broken connection into an error here; without it SIGPIPE could
            // end the process.
            ssize_t put = send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
            if (put > 0) {
                c.sent += static_cast<size_t>(put);
                continue;
            }
            if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                // The socket's buffer is full: wait until it is writable, and OnEvent comes back
                // here.
                Watch(c, EPOLLOUT);
                return;
            }
            if (put < 0 && errno == EINTR)
                continue;
            Close(c);
            return;
        }
        c.out.clear();
        c.out.shrink_to_fit();
        c.sent = 0;
        if (c.closeAfterWrite) {
            // Ends only the sending side, so the client sees the reply finish while its remaining
            // input is still read.
            shutdown(c.fd, SHUT_WR);
            c.phase = Phase::Draining;
            c.in.clear();
            c.in.shrink_to_fit();
            c.deadline = Clock::now() + std::chrono::milliseconds(kDrainMs);
            Watch(c, EPOLLIN | EPOLLRDHUP);
            return;
        }
        c.phase = Phase::Idle;
        c.deadline = Clock::now() + std::chrono::milliseconds(limits.idleMs);
        // Gives back the room a large request needed, so that an idle connection does not hold on
        // to it.
        if (c.in.capacity() > 65536 && c.in.size() < 65536)
            c.in.shrink_to_fit();
        Watch(c, EPOLLIN | EPOLLRDHUP);
        // A request the client sent behind the last one may already be here.
        Advance(c);
    }

    void Sweep(Clock::time_point now) {
        // Ids are collected first because Refuse and Close can erase from the map, which would
        // break the loop over it.
        std::vector<uint64_t> late;
        for (auto& [id, c] : connections)
            if (c->phase != Phase::Busy && now >= c->deadline)
                late.push_back(id);
        for (uint64_t id : late) {
            auto it = connections.find(id);
            if (it == connections.end())
                continue;
            Connection& c = *it->second;
            // A client partway through a request is told 408. One that is idle, not taking its
            // reply or draining is just closed.
            if (c.phase == Phase::Head || c.phase == Phase::Body)
                Refuse(c, 408);
            else
                Close(c);
        }
    }
};

HttpFront::HttpFront() = default;

HttpFront::~HttpFront() {
    Stop();
}

// Stops any earlier run first, even if the new bind then fails. On failure the half-built loop
// closes its own descriptors and `_loop` stays empty.
bool HttpFront::Bind(const std::string& host, int port, const Limits& limits) {
    Stop();
    auto loop = std::make_unique<Loop>();
    loop->limits = limits;
    loop->listenFd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (loop->listenFd < 0)
        return false;
    int one = 1;
    // Lets a restarted server take the port again while old connections still linger in TIME_WAIT.
    setsockopt(loop->listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    // Takes a numeric IPv4 address only; a host name is not looked up and fails here.
    if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1)
        return false;
    if (bind(loop->listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(loop->listenFd, limits.backlog) != 0)
        return false;
    // Reads the address back because port 0 lets the system choose; `_port` then holds the real
    // number.
    socklen_t length = sizeof address;
    getsockname(loop->listenFd, reinterpret_cast<sockaddr*>(&address), &length);
    loop->epollFd = epoll_create1(EPOLL_CLOEXEC);
    loop->outbox->eventFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (loop->epollFd < 0 || loop->outbox->eventFd < 0)
        return false;
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = kListenTag;
    epoll_ctl(loop->epollFd, EPOLL_CTL_ADD, loop->listenFd, &event);
    event.data.u64 = kWakeTag;
    epoll_ctl(loop->epollFd, EPOLL_CTL_ADD, loop->outbox->eventFd, &event);
    _port = ntohs(address.sin_port);
    _loop = std::move(loop);
    return true;
}

// Needs a successful Bind before it. Callbacks and pool are set before the thread begins, so the
// loop sees them without a lock.
void HttpFront::Start(Handler handler, Refusal refusal) {
    _loop->handler = std::move(handler);
    _loop->refusal = std::move(refusal);
    _loop->pool = std::make_unique<WorkerPool>(_loop->limits.workers);
    _thread = std::thread([loop = _loop.get()] { loop->Run(); });
}

// Valid only between Start and Stop, since the pool exists only then.
void HttpFront::RunOnPool(std::function<void()> task) {
    _loop->pool->Post(std::move(task));
}

// Can be called repeatedly, and also after a Bind without a Start, when there is no thread to
// join. The destructor and Bind rely on that.
void HttpFront::Stop() {
    if (!_loop)
        return;
    _loop->stopping = true;
    if (_thread.joinable()) {
        // Wakes the loop at once instead of leaving it to its timeout.
        uint64_t one = 1;
        (void)!write(_loop->outbox->eventFd, &one, sizeof one);
        // The loop ends before the pool does, because a handler it calls may still post tasks
        // there.
        _thread.join();
    }
    {
        // Run closes the outbox itself; this covers a loop that was never started.
        std::lock_guard lock(_loop->outbox->mutex);
        _loop->outbox->closed = true;
    }
    // The pool finishes the requests it holds; their replies go nowhere.
    _loop->pool.reset();
    _loop.reset();
    _port = 0;
}

}  // namespace nestwell::server
