/*
 * Speaks HTTP over a bare TCP socket, so a test decides each byte sent and sees when the server
 * hangs up. Send writes, ReadReply cuts one whole reply at a time out of what has arrived, and
 * StatusOf and BodyOf take that reply apart. Bytes beyond one reply stay in _pending for the next
 * ReadReply. A failed connect leaves _fd at -1, which the other methods check before they touch
 * the socket.
 */
#include "RawHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace nestwell::server::test {

RawConnection::RawConnection(int port, const char* source) {
    _fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, source, &local.sin_addr);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    // The local port stays 0, so the system picks a free one and only the source address is fixed.
    if (bind(_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        connect(_fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
        close(_fd);
        _fd = -1;
    }
}

RawConnection::~RawConnection() {
    if (_fd >= 0)
        close(_fd);
}

bool RawConnection::Send(const std::string& bytes) {
    size_t sent = 0;
    while (_fd >= 0 && sent < bytes.size()) {
        // One send may take only part of the bytes. MSG_NOSIGNAL turns a write to a closed
        // connection into an error; otherwise SIGPIPE would end the test process.
        ssize_t put = send(_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (put <= 0)
            return false;
        sent += static_cast<size_t>(put);
    }
    return _fd >= 0;
}

std::string RawConnection::ReadReply(int timeoutMs) {
    // One deadline covers the whole reply, so a server that trickles bytes cannot extend it.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        size_t head = _pending.find("\r\n\r\n");
        if (head != std::string::npos) {
            size_t length = 0;
            size_t at = _pending.find("Content-Length: ");
            // A match past the blank line is body text, not a header. Without the header the
            // length stays 0 and the reply ends at the blank line.
            if (at != std::string::npos && at < head)
                length = std::strtoul(_pending.c_str() + at + 16, nullptr, 10);
            if (_pending.size() >= head + 4 + length) {
                std::string reply = _pending.substr(0, head + 4 + length);
                _pending.erase(0, head + 4 + length);
                return reply;
            }
        }
        int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
                .count());
        if (_fd < 0 || left <= 0)
            return {};
        pollfd wait{_fd, POLLIN, 0};
        if (poll(&wait, 1, left) <= 0)
            return {};
        char buffer[65536];
        ssize_t got = recv(_fd, buffer, sizeof buffer, 0);
        if (got <= 0)
            return {};
        _pending.append(buffer, static_cast<size_t>(got));
    }
}

bool RawConnection::ClosedWithin(int timeoutMs) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Clamped to 0, so even a spent or zero timeout still polls once and notices a close that
        // already happened.
        int left = std::max(0, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                    end - std::chrono::steady_clock::now())
                                                    .count()));
        if (_fd < 0)
            return true;
        pollfd wait{_fd, POLLIN, 0};
        if (poll(&wait, 1, left) <= 0)
            return false;
        char buffer[4096];
        // Data that arrives before the close is thrown away, so a later ReadReply will not see it.
        ssize_t got = recv(_fd, buffer, sizeof buffer, 0);
        if (got <= 0)
            return true;
    }
}

int StatusOf(const std::string& reply) {
    // In "HTTP/1.1 413" the code starts at offset 9 and ends at 12, the shortest length accepted.
    if (reply.rfind("HTTP/1.", 0) != 0 || reply.size() < 12)
        return 0;
    return std::atoi(reply.c_str() + 9);
}

std::string BodyOf(const std::string& reply) {
    size_t head = reply.find("\r\n\r\n");
    return head == std::string::npos ? std::string() : reply.substr(head + 4);
}

}  // namespace nestwell::server::test
